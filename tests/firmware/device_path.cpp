#include "tests/firmware/device_path.h"

#include <algorithm>

#include "platform/base/pool.h"

namespace fake {
namespace {

template <class Record>
ByteSpan Payload(const Record& node) {
  return BytesOf(node).subspan(sizeof(EFI_DEVICE_PATH_PROTOCOL));
}

}  // namespace

const EFI_DEVICE_PATH_PROTOCOL* NextNode(const EFI_DEVICE_PATH_PROTOCOL* node) {
  if (node->Length < sizeof(*node))
    Fault("a device path with a node shorter than its header was passed to the firmware");
  return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(reinterpret_cast<const uint8_t*>(node) + node->Length);
}

DevicePath::DevicePath(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const EFI_DEVICE_PATH_PROTOCOL* end = path;
  while (end && end->Type != END_DEVICE_PATH_TYPE) end = NextNode(end);
  bytes_.insert(bytes_.begin(), reinterpret_cast<const uint8_t*>(path), reinterpret_cast<const uint8_t*>(end));
}

DevicePath DevicePath::Node(uint8_t type, uint8_t subtype, ByteSpan data) const {
  const size_t length = sizeof(EFI_DEVICE_PATH_PROTOCOL) + data.size();
  Bytes node = {type, subtype, uint8_t(length), uint8_t(length >> 8)};
  std::copy(data.begin(), data.end(), std::back_inserter(node));
  DevicePath longer = *this;
  longer.bytes_.insert(longer.bytes_.begin() + Nodes().size(), node.begin(), node.end());
  return longer;
}

DevicePath DevicePath::PciRoot() const {
  constexpr uint32_t kPciRootBridgeId = 0x0A0341D0;
  return Node(ACPI_DEVICE_PATH, ACPI_DP, Payload(ACPI_HID_DEVICE_PATH{{}, kPciRootBridgeId, 0}));
}

DevicePath DevicePath::Pci(uint8_t device, uint8_t function) const {
  return Node(HARDWARE_DEVICE_PATH, HW_PCI_DP, Bytes{function, device});
}

DevicePath DevicePath::Usb(uint8_t port) const { return Node(MESSAGING_DEVICE_PATH, MSG_USB_DP, Bytes{port, 0}); }

DevicePath DevicePath::Sata(uint16_t port) const {
  constexpr uint16_t kNoMultiplier = 0xFFFF;
  return Node(MESSAGING_DEVICE_PATH, MSG_SATA_DP, Payload(SATA_DEVICE_PATH{{}, port, kNoMultiplier, 0}));
}

DevicePath DevicePath::Nvme(uint32_t name_space) const {
  const uint32_t id_and_eui64[] = {name_space, 0, 0};
  return Node(MESSAGING_DEVICE_PATH, MSG_NVME_NAMESPACE_DP, BytesOf(id_and_eui64));
}

DevicePath DevicePath::GptPartition(uint32_t number, const EFI_GUID& signature) const {
  constexpr uint8_t kGpt = 2;
  // Partition n takes the n-th mebibyte of 512-byte sectors.
  constexpr uint64_t kSectors = 2048;
  HARDDRIVE_DEVICE_PATH node{{}, number, kSectors * number, kSectors, {}, kGpt, kGpt};
  std::copy_n(BytesOf(signature).begin(), sizeof(signature), node.Signature);
  return Node(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP, Payload(node));
}

DevicePath DevicePath::Vendor(const EFI_GUID& guid) const {
  return Node(HARDWARE_DEVICE_PATH, HW_VENDOR_DP, BytesOf(guid));
}

DevicePath DevicePath::Volume(const EFI_GUID& name) const {
  return Node(MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_VOL_DP, BytesOf(name));
}

DevicePath DevicePath::VolumeFile(const EFI_GUID& name) const {
  return Node(MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP, BytesOf(name));
}

DevicePath DevicePath::File(std::u16string_view name) const {
  return Node(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, ElementBytes(std::u16string(name) + u'\0'));
}

bool DevicePath::StartsWith(const DevicePath& head) const {
  return head.bytes_.size() <= bytes_.size() && std::equal(head.Nodes().begin(), head.Nodes().end(), bytes_.begin());
}

}  // namespace fake
