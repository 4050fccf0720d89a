#include "board/hooks/boot_hooks.h"

#include <array>
#include <cstring>

#include "engine/boot/boot_devices.h"
#include "engine/boot/boot_options.h"
#include "platform/base/device_paths.h"
#include "platform/base/protocol.h"
#include "platform/base/protocol_event.h"
#include "platform/base/strings.h"
#include "platform/base/variable.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/board_services.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/boot_flow.h"
#include "platform/uefi/legacy_bios.h"
#include "update/files/file_io.h"

namespace {

constexpr EFI_GUID kAcpi2Table = Guid("8868E871-E4F1-11D3-BC22-0080C73C8881");
constexpr EFI_GUID kAcpi1Table = Guid("EB9D2D30-2D88-11D3-9A16-0090273FC14D");
constexpr EFI_GUID kSmbiosTable = Guid("EB9D2D31-2D88-11D3-9A16-0090273FC14D");

using Rsdp = std::array<uint8_t, 36>;

MutableByteSpan gRsdpCopy;

// A first-revision pointer is shorter, and is filled up with zeros.
std::optional<Rsdp> FindRsdp() {
  constexpr size_t kFirstRevisionSize = 20;
  const void* current = FindConfigurationTable(kAcpi2Table);
  const void* found = current ? current : FindConfigurationTable(kAcpi1Table);
  if (!found) return std::nullopt;
  Rsdp rsdp = {};
  std::memcpy(rsdp.data(), found, current ? rsdp.size() : kFirstRevisionSize);
  return rsdp;
}

// Sends reads and writes of 0xE0000 to 0xFFFFF to memory, or puts back what the last opening found.
void SetLegacyRegionWritable(bool writable) {
  constexpr uint32_t kSystemConfiguration = 0xC0010010;
  constexpr uint64_t kFixedRangeDramBits = 1 << 18 | 1 << 19;
  constexpr uint32_t kFixedRanges[] = {0x26E, 0x26F, 0x26C, 0x26D};
  constexpr uint64_t kAllInDram = 0x1818181818181818;
  static uint64_t saved[std::size(kFixedRanges)];

  const uint64_t configuration = ReadMsr(kSystemConfiguration);
  WriteMsr(kSystemConfiguration, configuration | kFixedRangeDramBits);
  for (size_t range = 0; range < std::size(kFixedRanges); ++range) {
    if (writable) saved[range] = ReadMsr(kFixedRanges[range]);
    WriteMsr(kFixedRanges[range], writable ? kAllInDram : saved[range]);
  }
  WriteMsr(kSystemConfiguration, configuration);
}

std::optional<std::u16string> RequestedBootManager() {
  constexpr size_t kLongestPath = 99;
  const auto* service = LocateProtocol<OS_BOOT_FOLDER_PROTOCOL>();
  if (!service) return std::nullopt;
  OS_BOOT_FOLDER folder{};
  service->GetFolder(&folder);
  if (folder.Requested != 1 || !service->ShouldBoot()) return std::nullopt;
  const std::u16string path = u"EFI\\" + Ucs2FieldText(BytesOf(folder.Name)) + u"\\Boot\\bootmgfw.efi";
  if (path.size() > kLongestPath) return std::nullopt;
  return path;
}

EFI_STATUS StartFromVolume(EFI_HANDLE volume, const std::u16string& path) {
  if (const ScopedFile root = OpenVolumeRoot(volume); !root || !OpenFile(*root, path, EFI_FILE_MODE_READ)) {
    return EFI_NOT_FOUND;
  }
  const DevicePathPtr file = FileDevicePath(volume, path);
  EFI_HANDLE image = nullptr;
  const EFI_STATUS status = file ? LoadBootImage(file.get(), &image) : EFI_OUT_OF_RESOURCES;
  if (EFI_ERROR(status)) return status;
  SignalProtocolEvent(kEventBeforeEfiBoot);
  return gBS->StartImage(image, nullptr, nullptr);
}

}  // namespace

void EfiBootStartBoardHook() {
  if (const auto* service = LocateProtocol<EFI_BOOT_NOTIFY_PROTOCOL>()) service->BeforeBoot();
}

void EfiBootReturnBoardHook() {
  if (const auto* service = LocateProtocol<EFI_BOOT_NOTIFY_PROTOCOL>()) service->AfterBoot();
}

EFI_STATUS StartBootmgfwFromFixedDisk() {
  const auto path = RequestedBootManager();
  EFI_STATUS status = EFI_NOT_FOUND;
  if (!path) return status;
  for (EFI_HANDLE volume : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    const auto* disk = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(volume);
    if (disk && !disk->Media->RemovableMedia) status = StartFromVolume(volume, *path);
  }
  return status;
}

EFI_STATUS CopyBootTablesToLegacyRegion() {
  constexpr size_t kAlignment = 16;
  constexpr size_t kSmbiosEntrySize = 31;
  constexpr char kUefiMarker[] = "IFE$";
  const auto rsdp = FindRsdp();
  const auto* service = LocateProtocol<LEGACY_TABLE_COPY_PROTOCOL>();
  if (!rsdp || !service) return EFI_NOT_FOUND;
  if (GetVariableAs<uint8_t>(u"Exitflag", LEGACY_TABLE_COPY_PROTOCOL::kGuid)) return EFI_SUCCESS;

  uint64_t address = 0;
  if (!EFI_ERROR(service->Copy(rsdp->data(), kAlignment, rsdp->size(), &address)) && address != 0) {
    gRsdpCopy = {reinterpret_cast<uint8_t*>(address), rsdp->size()};
  }
  const EFI_STATUS status = service->Copy(kUefiMarker, kAlignment, sizeof(kUefiMarker), nullptr);
  const void* smbios = FindConfigurationTable(kSmbiosTable);
  return smbios ? service->Copy(smbios, kAlignment, kSmbiosEntrySize, nullptr) : status;
}

void ClearLegacyTableCopyHook() {
  if (gRsdpCopy.empty()) return;
  const auto setup = GetVariableAs<BOARD_SETUP>(kSetupVariableName, kSetupVariableGuid);
  if (!setup || setup->CsmState != kCsmOn) return;
  SetLegacyRegionWritable(true);
  WipeMemory(gRsdpCopy.data(), gRsdpCopy.size());
  SetLegacyRegionWritable(false);
}

void BootCurrentLegacyHook() {
  auto* bios = LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>();
  const auto current = GetVariableAs<uint16_t>(u"BootCurrent", kGlobalVariableGuid);
  const BOOT_OPTION* option = bios && current ? FindBootOption(*current) : nullptr;
  if (!option || !option->IsLegacy()) return;
  for (size_t device = 1; device < option->LegacyDeviceCount(); ++device) {
    bios->LegacyBoot(bios, option->Path(), 0, nullptr);
  }
}
