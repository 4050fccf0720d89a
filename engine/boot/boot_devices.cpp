#include "engine/boot/boot_devices.h"

#include <algorithm>

#include "engine/boot/device_nodes.h"
#include "engine/boot/launch.h"
#include "platform/base/device_path_nodes.h"
#include "platform/base/handle_users.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/file_system.h"
#include "platform/uefi/usb_io.h"

namespace {

std::optional<HARDDRIVE_DEVICE_PATH> AsPartition(const EFI_DEVICE_PATH_PROTOCOL* node) {
  return NodeAs<HARDDRIVE_DEVICE_PATH>(node, MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP);
}

bool IsSamePartition(const HARDDRIVE_DEVICE_PATH& a, const HARDDRIVE_DEVICE_PATH& b) {
  return a.PartitionNumber == b.PartitionNumber && a.SignatureType == b.SignatureType &&
         std::equal(std::begin(a.Signature), std::end(a.Signature), b.Signature);
}

// All ones stands for any value.
template <typename T>
bool FieldMatches(T wanted, T actual) {
  return wanted == static_cast<T>(~T{0}) || wanted == actual;
}

bool MatchesClass(const USB_CLASS_DEVICE_PATH& node, EFI_USB_IO_PROTOCOL* usb,
                  const EFI_USB_DEVICE_DESCRIPTOR& device) {
  if (!FieldMatches(node.VendorId, device.IdVendor) || !FieldMatches(node.ProductId, device.IdProduct)) return false;
  auto matches = [&node](uint8_t device_class, uint8_t subclass, uint8_t protocol) {
    return FieldMatches(node.DeviceClass, device_class) && FieldMatches(node.DeviceSubClass, subclass) &&
           FieldMatches(node.DeviceProtocol, protocol);
  };
  // Class 0, which is what mass storage reports, leaves it to each interface.
  EFI_USB_INTERFACE_DESCRIPTOR function{};
  if (device.DeviceClass == 0 && !EFI_ERROR(usb->UsbGetInterfaceDescriptor(usb, &function))) {
    return matches(function.InterfaceClass, function.InterfaceSubClass, function.InterfaceProtocol);
  }
  return matches(device.DeviceClass, device.DeviceSubClass, device.DeviceProtocol);
}

std::u16string ReadSerialNumber(EFI_USB_IO_PROTOCOL* usb, const EFI_USB_DEVICE_DESCRIPTOR& device) {
  uint16_t* languages = nullptr;
  uint16_t languages_size = 0;
  PoolPtr<char16_t[]> serial;
  if (device.StrSerialNumber == 0 || EFI_ERROR(usb->UsbGetSupportedLanguages(usb, &languages, &languages_size)) ||
      languages_size < sizeof(*languages)) {
    return {};
  }
  usb->UsbGetStringDescriptor(usb, languages[0], device.StrSerialNumber, Out(serial));
  return serial ? serial.get() : u"";
}

bool MatchesUsbNode(const EFI_DEVICE_PATH_PROTOCOL* node, EFI_HANDLE handle) {
  auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(handle);
  EFI_USB_DEVICE_DESCRIPTOR device{};
  if (!usb || EFI_ERROR(usb->UsbGetDeviceDescriptor(usb, &device))) return false;
  if (const auto by_class = NodeAs<USB_CLASS_DEVICE_PATH>(node, MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP)) {
    return MatchesClass(*by_class, usb, device);
  }
  const auto wwid = NodeAs<USB_WWID_DEVICE_PATH>(node, MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP);
  return wwid && wwid->VendorId == device.IdVendor && wwid->ProductId == device.IdProduct &&
         Ucs2FieldText(NodeBytes(node).subspan(sizeof(*wwid))) == ReadSerialNumber(usb, device);
}

bool HasLoadableBootFile(EFI_HANDLE volume) {
  if (!HandleHasProtocol(volume, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) return false;
  const DevicePathPtr file = FileDevicePath(volume, kRemovableMediaFile);
  EFI_HANDLE image = nullptr;
  if (!file || EFI_ERROR(LoadBootImage(file.get(), &image))) return false;
  gBS->UnloadImage(image);
  return true;
}

}  // namespace

DevicePathPtr ExpandHardDrivePath(const EFI_DEVICE_PATH_PROTOCOL* short_path) {
  const auto wanted = AsPartition(short_path);
  if (!wanted) return nullptr;
  for (EFI_HANDLE handle : LocateHandles<EFI_BLOCK_IO_PROTOCOL>()) {
    const auto* block_io = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
    const auto* path = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle);
    const auto partition = AsPartition(LastNode(path));
    if (block_io && block_io->Media->LogicalPartition && partition && IsSamePartition(*partition, *wanted)) {
      return AppendDevicePath(path, NextNode(short_path));
    }
  }
  return nullptr;
}

EFI_HANDLE FindUsbBootFileSystem(const EFI_DEVICE_PATH_PROTOCOL* path) {
  if (!IsNode(path, MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP) && !IsNode(path, MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP)) {
    return nullptr;
  }
  for (EFI_HANDLE device : LocateHandles<EFI_USB_IO_PROTOCOL>()) {
    if (!MatchesUsbNode(path, device)) continue;
    // Each partition, and the file system of an unpartitioned stick, holds the disk's protocol open.
    for (const auto& user : ListProtocolUsers(device, kDiskIoProtocolGuid)) {
      if (HasLoadableBootFile(user.ControllerHandle)) return user.ControllerHandle;
    }
  }
  return nullptr;
}

EFI_STATUS LoadBootImage(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_HANDLE* image) {
  *image = nullptr;
  const EFI_STATUS status = gBS->LoadImage(true, gImageHandle, path, nullptr, 0, image);
  if (status == EFI_SECURITY_VIOLATION && *image) gBS->UnloadImage(std::exchange(*image, nullptr));
  return status;
}
