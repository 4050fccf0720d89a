// The names of legacy devices and of the options that stand for them.
#include "engine/boot/device_nodes.h"
#include "engine/boot/legacy_order.h"
#include "engine/boot/names.h"
#include "engine/hii/hii_strings.h"
#include "engine/settings/variable_cache.h"
#include "platform/base/device_path_nodes.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/block_io.h"
#include "resources/strings.h"

namespace {

constexpr size_t kLongestName = 50;
constexpr char16_t kUnknown[] = u"Unknown";

constexpr size_t kSataCapabilitiesWord = 76;
constexpr uint16_t kSataSpeeds = 0x0006;
constexpr size_t kDrivesPerChannel = 2;
constexpr size_t kEthernetAddressSize = 6;
// A real-mode segment counts in paragraphs.
constexpr uint32_t kParagraphSize = 16;

constexpr uint8_t kUsbClassPhysical = 5;
constexpr uint8_t kUsbClassMassStorage = 8;

// A messaging node's name: a format, and where its numbers lie in the node.
struct NodeName {
  struct Field {
    uint8_t offset;
    uint8_t size;
  };

  uint8_t subtype;
  EFI_STRING_ID format;
  Field fields[2] = {};
};

constexpr NodeName kNodeNames[] = {
    {MSG_SCSI_DP, Str::ScsiDevice, {{4, 2}, {6, 2}}},
    {MSG_FIBRECHANNEL_DP, Str::FibreChannelDevice, {{8, 8}, {16, 8}}},
    {MSG_1394_DP, Str::Ieee1394Device},
    {MSG_USB_DP, Str::UsbDevice, {{4, 1}}},
    {MSG_I2O_DP, Str::I2oDevice, {{4, 4}}},
    {MSG_INFINIBAND_DP, Str::InfiniBandDevice, {{0x28, 8}}},
    {MSG_VENDOR_DP, Str::VendorDevice},
    {MSG_IPv4_DP, Str::Ipv4Device, {{12, 2}}},
    {MSG_IPv6_DP, Str::Ipv6Device, {{0x24, 2}}},
    {MSG_UART_DP, Str::UartDevice, {{8, 8}}},
    {MSG_DEVICE_LOGICAL_UNIT_DP, Str::UsbLogicalDevice, {{4, 1}}},
    {MSG_SATA_DP, Str::UsbSataDevice, {{4, 2}}},
    {MSG_ISCSI_DP, Str::UsbIscsiDevice, {{8, 8}}},
};

constexpr struct {
  uint16_t type;
  EFI_STRING_ID name;
} kTypeNames[] = {
    {BBS_FLOPPY, Str::BbsFloppy}, {BBS_HARDDISK, Str::BbsHardDisk},     {BBS_CDROM, Str::BbsCdRom},
    {BBS_USB, Str::BbsUsb},       {BBS_EMBED_NETWORK, Str::BbsNetwork}, {BBS_BEV_DEVICE, Str::BbsBev},
};

constexpr EFI_STRING_ID kIdePositions[] = {Str::PrimaryMaster, Str::PrimarySlave, Str::SecondaryMaster,
                                           Str::SecondarySlave};

uint64_t ReadField(const EFI_DEVICE_PATH_PROTOCOL* node, NodeName::Field field) {
  ByteReader reader(NodeBytes(node));
  return reader.Seek(field.offset) ? reader.Unsigned(field.size).value_or(0) : 0;
}

// BBS entry 0 is the floppy; the drives of the IDE channels follow in pairs.
bool IsSataDrive(size_t bbs_index, std::span<const HDD_INFO> channels) {
  const size_t drive = bbs_index - 1;
  const size_t channel = drive / kDrivesPerChannel;
  if (channel >= channels.size()) return false;
  const uint16_t capabilities = channels[channel].Identify[drive % kDrivesPerChannel][kSataCapabilitiesWord];
  return capabilities != 0xFFFF && (capabilities & kSataSpeeds);
}

std::optional<std::u16string> AtapiName(const EFI_DEVICE_PATH_PROTOCOL* node, bool is_sata) {
  const size_t position = kDrivesPerChannel * NodeField<uint8_t>(node, offsetof(ATAPI_DEVICE_PATH, PrimarySecondary)) +
                          NodeField<uint8_t>(node, offsetof(ATAPI_DEVICE_PATH, SlaveMaster));
  if (position >= std::size(kIdePositions)) return std::nullopt;
  return is_sata ? Format(HiiText(Str::SataDevice), position) : HiiText(kIdePositions[position]);
}

std::u16string MacName(const EFI_DEVICE_PATH_PROTOCOL* node) {
  std::string digits;
  const auto address =
      NodeField<std::array<uint8_t, kEthernetAddressSize>>(node, offsetof(MAC_ADDR_DEVICE_PATH, MacAddress));
  for (const uint8_t byte : address) digits += Format("%02X", byte);
  return Format(HiiText(Str::MacDevice), digits);
}

std::u16string UsbClassName(const EFI_DEVICE_PATH_PROTOCOL* node) {
  const uint8_t usb_class = NodeField<uint8_t>(node, offsetof(USB_CLASS_DEVICE_PATH, DeviceClass));
  EFI_STRING_ID format = Str::UsbClassDevice;
  if (usb_class == kUsbClassPhysical) format = Str::UsbPhysicalDevice;
  if (usb_class == kUsbClassMassStorage) format = Str::UsbMassStorageDevice;
  return Format(HiiText(format), usb_class);
}

std::optional<std::u16string> MessagingNodeName(const EFI_DEVICE_PATH_PROTOCOL* node, bool is_sata) {
  if (node->SubType == MSG_ATAPI_DP) return AtapiName(node, is_sata);
  if (node->SubType == MSG_MAC_ADDR_DP) return MacName(node);
  if (node->SubType == MSG_USB_CLASS_DP) return UsbClassName(node);
  for (const auto& [subtype, format, fields] : kNodeNames) {
    if (node->SubType == subtype)
      return Format(HiiText(format), ReadField(node, fields[0]), ReadField(node, fields[1]));
  }
  return std::nullopt;
}

std::u16string TypeName(uint16_t device_type) {
  for (const auto& [type, name] : kTypeNames) {
    if (type == device_type) return HiiText(name);
  }
  return kUnknown;
}

std::u16string ReadRealModeText(uint32_t address) {
  std::u16string text;
  while (text.size() < kLongestName) {
    const uint8_t character = MmioRead8(address + text.size());
    if (character == 0) break;
    text += character;
  }
  return text;
}

bool IsDriveOf(const EFI_DEVICE_PATH_PROTOCOL* node, const BBS_TABLE& entry) {
  const auto drive = NodeAs<LEGACY_DRIVE_DEVICE_PATH>(node, BBS_DEVICE_PATH, BBS_LEGACY_DRIVE_DP);
  return drive && drive->Bus == entry.Bus && drive->Device == entry.Device && drive->Function == entry.Function &&
         drive->DriveNumber == entry.AssignedDriveNumber;
}

const EFI_DEVICE_PATH_PROTOCOL* FindDevicePath(const BBS_TABLE& entry) {
  const auto* own = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(entry.DeviceHandle);
  if (own || entry.DeviceType == BBS_CDROM) return own;
  for (EFI_HANDLE handle : LocateHandles<EFI_BLOCK_IO_PROTOCOL>()) {
    const auto* path = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle);
    for (const auto* node : DevicePathNodes(path)) {
      if (IsDriveOf(node, entry)) return path;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<std::u16string> GetLegacyDeviceName(EFI_HANDLE device, size_t bbs_index,
                                                  std::span<const HDD_INFO> channels) {
  std::optional<std::u16string> name;
  for (const auto* node : DevicePathNodes(HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(device))) {
    if (node->Type != MESSAGING_DEVICE_PATH) continue;
    if (const auto text = MessagingNodeName(node, IsSataDrive(bbs_index, channels)))
      name = text->substr(0, kLongestName);
  }
  return name;
}

std::u16string BuildLegacyEntryName(const BBS_TABLE& entry, size_t bbs_index, std::span<const HDD_INFO> channels) {
  const uint32_t description = entry.DescStringSegment * kParagraphSize + entry.DescStringOffset;
  std::u16string name =
      description ? ReadRealModeText(description)
                  : Format(u"%s %s", GetLegacyDeviceName(entry.DeviceHandle, bbs_index, channels).value_or(kUnknown),
                           TypeName(entry.DeviceType));
  const auto size = GetDevicePathSizeSuffix(FindDevicePath(entry));
  if (!size) return name.substr(0, kLongestName);
  TrimTrailingBlanks(&name);
  return Format(u"%s %s ", name, *size).substr(0, kLongestName - 1);
}

const char16_t* GetLegacyOptionName(const BOOT_OPTION& option) {
  const auto group =
      LEGACY_DEV_ORDER_GROUP::At(CacheOrNvramReadVariable(VARIABLE_ID_LEGACY_DEV_ORDER), option.LegacyGroupOffset);
  if (!group || group->Entries.empty()) return nullptr;
  if (group->Entries[0] == gBootOrderMarker) return u"Disabled in BBS Order";
  for (const LEGACY_DEVICE_ENTRY& device : option.LegacyDevices) {
    if (device.BbsIndex == group->Entries[0]) return device.Name.c_str();
  }
  return option.Description.c_str();
}
