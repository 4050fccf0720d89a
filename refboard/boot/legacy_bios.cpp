// A legacy BIOS without the BIOS: it lists the machine's drives as hard disks, and a boot only logs their priorities.
#include "platform/uefi/legacy_bios.h"

#include <vector>

#include "platform/base/debug.h"
#include "platform/base/device_paths.h"
#include "platform/base/protocol.h"
#include "platform/base/variable.h"
#include "platform/uefi/block_io.h"
#include "refboard/boot/boot.h"
#include "refboard/boot/drive_kind.h"

namespace refboard {
namespace {

constexpr EFI_GUID kLegacyDevOrderGuid = Guid("A56074DB-65FE-45F7-BD21-2D2BDD8E9652");

std::vector<BBS_TABLE> gTable;

EFI_STATUS GetBbsInfo(EFI_LEGACY_BIOS_PROTOCOL*, uint16_t* channel_count, HDD_INFO** channels, uint16_t* count,
                      BBS_TABLE** table) {
  *channel_count = 0;
  *channels = nullptr;
  *count = static_cast<uint16_t>(gTable.size());
  *table = gTable.data();
  return EFI_SUCCESS;
}

EFI_STATUS LegacyBoot(EFI_LEGACY_BIOS_PROTOCOL*, const EFI_DEVICE_PATH_PROTOCOL*, uint32_t, void*) {
  std::string priorities;
  for (const BBS_TABLE& entry : gTable) priorities += Format(" %04X", uint16_t{entry.BootPriority});
  DebugPrint("board: legacy boot with priorities%s\n", priorities);
  return EFI_DEVICE_ERROR;
}

EFI_STATUS PrepareToBootEfi(EFI_LEGACY_BIOS_PROTOCOL* self, uint16_t* count, BBS_TABLE** table) {
  uint16_t channel_count;
  HDD_INFO* channels;
  return GetBbsInfo(self, &channel_count, &channels, count, table);
}

EFI_LEGACY_BIOS_PROTOCOL gLegacyBios{
    .LegacyBoot = LegacyBoot, .GetBbsInfo = GetBbsInfo, .PrepareToBootEfi = PrepareToBootEfi};

void ListDrives() {
  gTable.clear();
  for (EFI_HANDLE drive : LocateHandles<EFI_BLOCK_IO_PROTOCOL>()) {
    if (HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(drive)->Media->LogicalPartition) continue;
    if (!KindOfDrive(HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(drive))) continue;
    gTable.push_back({.BootPriority = BBS_UNPRIORITIZED_ENTRY, .DeviceType = BBS_HARDDISK, .DeviceHandle = drive});
  }
}

// The setup driver only rearranges the variable. The user's order is kept while the number of drives stays the same.
void SeedDeviceOrder() {
  std::vector<uint16_t> group = {BBS_HARDDISK, 0, static_cast<uint16_t>(2 + 2 * gTable.size())};
  for (size_t index = 0; index < gTable.size(); ++index) group.push_back(static_cast<uint16_t>(index));
  if (GetVariableData(u"LegacyDevOrder", kLegacyDevOrderGuid).size() == ElementBytes(group).size()) return;
  SetVariableData(u"LegacyDevOrder", kLegacyDevOrderGuid, kVariableStoredRuntime, ElementBytes(group));
}

}  // namespace

void InstallLegacyBios() {
  ListDrives();
  SeedDeviceOrder();
  const struct {
    BBS_BBS_DEVICE_PATH node = {{BBS_DEVICE_PATH, BBS_BBS_DP, sizeof(node) + sizeof(description)}, BBS_HARDDISK, 0};
    char description[1] = "";
    EFI_DEVICE_PATH_PROTOCOL end = kEndDevicePathNode;
  } path;
  if (!HasBootOption(&path.node.Header)) AddBootOption(u"Hard Drive", &path.node.Header);
  InstallOnNewHandle(&gLegacyBios);
}

}  // namespace refboard
