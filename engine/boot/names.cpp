// The names of boot options on disks: their size, port and model.
#include "engine/boot/names.h"

#include <limits>

#include "engine/boot/boot_devices.h"
#include "engine/controller_name.h"
#include "platform/base/device_path_nodes.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/file_system.h"
#include "platform/uefi/legacy_bios.h"
#include "platform/uefi/pci_io.h"
#include "platform/uefi/pci_registers.h"

namespace {

constexpr uint32_t kUnknownBlockSize = 0xFFFF;
constexpr int kMegabyteShift = 20;
constexpr size_t kLongestModel = 99;

// In IDE mode the ports count the primary and secondary channel of each device position, and a second IDE function's
// drives follow the first's four.
constexpr uint8_t kSecondIdeFunction = 5;
constexpr uint32_t kIdeChannels = 2;
constexpr uint32_t kDrivesPerIdeFunction = 4;
constexpr uint32_t kIdePortCount = 6;

// The board's SATA controllers, and which of their channels are wired to the M.2 slot.
struct SataController {
  static constexpr uint16_t kAny = 0;

  uint8_t device;
  uint8_t function;
  uint16_t vendor_id;
  uint16_t device_id;
  uint8_t m2_channels;  // a bit for each
};
constexpr uint32_t kChannelBits = std::numeric_limits<decltype(SataController::m2_channels)>::digits;

constexpr uint16_t kAny = SataController::kAny;
constexpr uint16_t kAmd = 0x1022;
constexpr SataController kSataControllers[] = {
    {0, 1, kAmd, 0x43B5, 0},
    {0, 1, kAmd, 0x43B6, 0},
    {0, 1, kAmd, 0x43B7, 0},
    {0, 1, kAmd, 0x43B8, 0},
    {0, 1, kAmd, 0x43C8, 0},
    {0x11, 0, kAny, kAny, 1 << 1},
    {0, 2, kAny, 0x7901, 1 << 3},
    {0, 2, kAny, 0x7904, 1 << 3},
    {0, 0, kAny, 0x7901, 1 << 1 | 1 << 5},
    {0, 0, kAny, 0x7904, 1 << 1 | 1 << 5},
};

bool IsDiskNode(const EFI_DEVICE_PATH_PROTOCOL* node) {
  for (const uint8_t subtype : {MSG_ATAPI_DP, MSG_USB_DP, MSG_SATA_DP, MSG_NVME_NAMESPACE_DP}) {
    if (IsNode(node, MESSAGING_DEVICE_PATH, subtype)) return true;
  }
  return IsNode(node, BBS_DEVICE_PATH, BBS_LEGACY_DRIVE_DP);
}

const EFI_BLOCK_IO_MEDIA* MediaOf(EFI_HANDLE handle) {
  const auto* block_io = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
  return block_io ? block_io->Media : nullptr;
}

// The handles with a protocol above this one, the nearest first.
std::vector<EFI_HANDLE> Ancestors(EFI_HANDLE handle, const EFI_GUID& protocol) {
  std::vector<EFI_HANDLE> ancestors;
  const DevicePathPtr path = EfiDuplicateDevicePath(HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle));
  while (const auto* last = LastNode(path.get())) {
    *const_cast<EFI_DEVICE_PATH_PROTOCOL*>(last) = kEndDevicePathNode;
    if (EFI_HANDLE ancestor = LocateOnPath(protocol, path.get())) ancestors.push_back(ancestor);
  }
  return ancestors;
}

uint8_t IdePort(const PCI_DEVICE_PATH& pci, uint32_t channel, uint32_t device) {
  uint32_t port = channel + kIdeChannels * device;
  if (pci.Function == kSecondIdeFunction) port += kDrivesPerIdeFunction;
  return port < kIdePortCount ? port : kDrivePortUnknown;
}

uint8_t AhciPort(const EFI_DEVICE_PATH_PROTOCOL* disk_path, const PCI_DEVICE_PATH& pci, uint32_t channel) {
  auto* controller = HandleProtocol<EFI_PCI_IO_PROTOCOL>(LocateOnPath(EFI_PCI_IO_PROTOCOL::kGuid, disk_path));
  // The vendor id, and the device id above it.
  uint32_t ids = 0;
  if (!controller || EFI_ERROR(controller->Pci.Read(controller, EfiPciIoWidthUint32, kPciVendorId, 1, &ids)))
    return kDrivePortUnknown;
  const auto vendor_id = static_cast<uint16_t>(ids);
  const auto device_id = static_cast<uint16_t>(ids >> 16);

  auto is = [](uint16_t wanted, uint16_t actual) { return wanted == kAny || wanted == actual; };
  for (const SataController& known : kSataControllers) {
    if (known.device != pci.Device || known.function != pci.Function) continue;
    if (!is(known.vendor_id, vendor_id) || !is(known.device_id, device_id)) continue;
    return channel < kChannelBits && (known.m2_channels >> channel & 1) ? kDrivePortM2 : channel;
  }
  return kDrivePortUnknown;
}

// A drive's identify data pads its model number and serial number with blanks, and a driver may join such fields with
// dashes into the disk's name. So the blanks that end the name or one of its fields are padding, not the drive's:
// blanks inside a field stay.
void DropFieldPadding(std::u16string* name) {
  std::u16string kept;
  for (const char16_t c : *name) {
    if (c == u'-') TrimTrailingBlanks(&kept);
    kept += c;
  }
  TrimTrailingBlanks(&kept);
  *name = std::move(kept);
}

}  // namespace

void TrimTrailingBlanks(std::u16string* text) { text->erase(text->find_last_not_of(u' ') + 1); }

const char16_t* GetBootOptionName(const BOOT_OPTION& option) {
  return option.IsLegacy() ? GetLegacyOptionName(option) : option.Description.c_str();
}

std::optional<std::u16string> GetDevicePathSizeSuffix(const EFI_DEVICE_PATH_PROTOCOL* path) {
  for (const auto* node : DevicePathNodes(path)) {
    if (IsDiskNode(node)) return GetDiskSizeSuffix(path);
  }
  return std::nullopt;
}

std::optional<std::u16string> GetDiskSizeSuffix(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const EFI_BLOCK_IO_MEDIA* media = MediaOf(GetWholeDiskHandle(LocateOnPath(EFI_BLOCK_IO_PROTOCOL::kGuid, path)));
  if (!media || !media->MediaPresent || media->BlockSize == kUnknownBlockSize) return std::nullopt;
  return Format(u" (%dMB) ", (media->LastBlock + 1) * media->BlockSize >> kMegabyteShift);
}

void LabelDriveBootOptions() {
  for (BOOT_OPTION& option : gBootOptions) {
    if (auto name = BuildDriveBootName(option.Path(), option.Description)) option.Description = std::move(*name);
  }
}

std::optional<std::u16string> BuildDriveBootName(const EFI_DEVICE_PATH_PROTOCOL* short_path,
                                                 const std::u16string& description) {
  const DevicePathPtr path = ExpandHardDrivePath(short_path);
  if (!path) return std::nullopt;
  if (!LocateOnPath(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, path.get())) {
    return Format(u"%s (Drive not present)", description);
  }
  const EFI_HANDLE partition = LocateOnPath(EFI_BLOCK_IO_PROTOCOL::kGuid, path.get());
  const EFI_HANDLE disk = GetWholeDiskHandle(partition);
  if (disk == partition) return std::nullopt;

  const std::u16string model = GetDriveModelName(disk);
  const uint8_t port = GetDrivePortIndex(disk);
  if (port == kDrivePortUnknown) return model.empty() ? description : Format(u"%s (%s)", description, model);
  if (port == kDrivePortM2) return Format(u"%s (M.2: %s)", description, model);
  return Format(u"%s (SATA6G_%d: %s)", description, port + 1, model);
}

EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE block_device) {
  const EFI_BLOCK_IO_MEDIA* media = MediaOf(block_device);
  if (!media || !media->LogicalPartition) return block_device;
  for (EFI_HANDLE ancestor : Ancestors(block_device, EFI_BLOCK_IO_PROTOCOL::kGuid)) {
    if (!MediaOf(ancestor)->LogicalPartition) return ancestor;
  }
  return block_device;
}

std::u16string GetDriveModelName(EFI_HANDLE disk) {
  auto name = GetControllerName(disk, nullptr);
  for (EFI_HANDLE controller : Ancestors(disk, EFI_DEVICE_PATH_PROTOCOL::kGuid)) {
    if (name) break;
    name = GetControllerName(controller, disk);
  }
  std::u16string model = name ? name->Name : u"";
  DropFieldPadding(&model);
  model = model.substr(0, kLongestModel);
  TrimTrailingBlanks(&model);
  return model;
}

uint8_t GetDrivePortIndex(EFI_HANDLE disk) {
  const auto* path = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(disk);
  std::optional<PCI_DEVICE_PATH> pci;
  const EFI_DEVICE_PATH_PROTOCOL* bus = nullptr;
  for (const auto* node : DevicePathNodes(path)) {
    if (const auto as_pci = NodeAs<PCI_DEVICE_PATH>(node, HARDWARE_DEVICE_PATH, HW_PCI_DP)) pci = as_pci;
    if (node->Type == MESSAGING_DEVICE_PATH) bus = node;
  }
  auto* info = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(disk);
  uint32_t channel = 0, device = 0;
  if (!pci || !bus || bus->SubType == MSG_NVME_NAMESPACE_DP || !info ||
      EFI_ERROR(info->WhichIde(info, &channel, &device))) {
    return kDrivePortUnknown;
  }
  return bus->SubType == MSG_ATAPI_DP ? IdePort(*pci, channel, device) : AhciPort(path, *pci, channel);
}
