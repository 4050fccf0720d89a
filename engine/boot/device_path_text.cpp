// A short text form of device paths, for a driver that has no name.
#include "engine/boot/names.h"
#include "platform/base/device_path_nodes.h"
#include "platform/base/format.h"

namespace {

constexpr uint8_t kMbrSignature = 1;
constexpr uint8_t kGuidSignature = 2;
constexpr uint8_t kOldEndType = 0xFF;

constexpr uint16_t Kind(uint8_t type, uint8_t subtype) { return type << 8 | subtype; }

std::u16string PartitionText(const EFI_DEVICE_PATH_PROTOCOL* node) {
  constexpr size_t kSignature = offsetof(HARDDRIVE_DEVICE_PATH, Signature);
  const auto drive = NodeField<HARDDRIVE_DEVICE_PATH>(node, 0);
  const uint32_t number = drive.PartitionNumber;
  switch (drive.SignatureType) {
    case kMbrSignature:
      return Format(u"HD(Part%d,Sig%08X)", number, NodeField<uint32_t>(node, kSignature));
    case kGuidSignature:
      return Format(u"HD(Part%d,Sig%g)", number, NodeField<EFI_GUID>(node, kSignature));
    default:
      return Format(u"HD(Part%d,MBRType=%02x,SigType=%02x)", number, drive.MBRType, drive.SignatureType);
  }
}

std::u16string NodeText(const EFI_DEVICE_PATH_PROTOCOL* node) {
  if (node->Type == ACPI_DEVICE_PATH || node->Type == END_DEVICE_PATH_TYPE) return {};
  if (node->Type == kOldEndType) return u"|";

  constexpr size_t kData = sizeof(*node);
  const auto first = NodeField<uint8_t>(node, kData);
  const auto second = NodeField<uint8_t>(node, kData + 1);
  const auto vendor = NodeField<EFI_GUID>(node, kData);
  switch (Kind(node->Type, node->SubType)) {
    case Kind(HARDWARE_DEVICE_PATH, HW_PCI_DP):
      return Format(u"PCI(%X|%X)\\", second, first);
    case Kind(HARDWARE_DEVICE_PATH, HW_PCCARD_DP):
      return Format(u"Pccard(Socket %x)\\", first);
    case Kind(HARDWARE_DEVICE_PATH, HW_VENDOR_DP):
      return Format(u"VenHw(%g)\\", vendor);
    case Kind(MESSAGING_DEVICE_PATH, MSG_ATAPI_DP):
      return Format(u"ATA(%s,%s)\\", first ? "Sec" : "Pri", second ? "Sl" : "Ma");
    case Kind(MESSAGING_DEVICE_PATH, MSG_SCSI_DP):
      return Format(u"SCSI(%x,%x)\\", NodeField<uint16_t>(node, kData), NodeField<uint16_t>(node, kData + 2));
    case Kind(MESSAGING_DEVICE_PATH, MSG_USB_DP):
      return Format(u"USB(%x,%x)\\", first, second);
    case Kind(MESSAGING_DEVICE_PATH, MSG_VENDOR_DP):
      return Format(u"VenMsg(%g)\\", vendor);
    case Kind(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP):
      return PartitionText(node);
    case Kind(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP):
      return Format(u"CDROM(Entry%x)\\", NodeField<uint32_t>(node, kData));
    case Kind(MEDIA_DEVICE_PATH, MEDIA_VENDOR_DP):
      return Format(u"VenMedia(%g)\\", vendor);
    default:
      return Format(u"DevicePath(Type %x, SubType %x)", node->Type, node->SubType);
  }
}

}  // namespace

std::u16string DevicePathToText(const EFI_DEVICE_PATH_PROTOCOL* path) {
  std::u16string text;
  for (const auto* node : DevicePathNodes(path)) text += NodeText(node);
  return text;
}
