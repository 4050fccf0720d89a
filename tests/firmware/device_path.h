// Builds device paths: DevicePath().Pci(0x1F, 2).Sata(0).File(u"\\loader.efi").
#pragma once

#include <span>
#include <string_view>

#include "platform/uefi/device_path.h"
#include "tests/firmware/fault.h"

namespace fake {

// The node-adding methods are const and return a new path, so several paths can branch from one
// shared prefix.
class DevicePath {
 public:
  DevicePath() = default;
  // Copies the nodes before the first end node.
  explicit DevicePath(const EFI_DEVICE_PATH_PROTOCOL* path);

  DevicePath Node(uint8_t type, uint8_t subtype, std::span<const uint8_t> data) const;
  DevicePath PciRoot() const;
  DevicePath Pci(uint8_t device, uint8_t function) const;
  DevicePath Usb(uint8_t port) const;
  DevicePath Sata(uint16_t port) const;
  DevicePath Nvme(uint32_t name_space = 1) const;
  DevicePath GptPartition(uint32_t number, const EFI_GUID& signature) const;
  DevicePath Vendor(const EFI_GUID& guid) const;
  DevicePath Volume(const EFI_GUID& name) const;
  DevicePath VolumeFile(const EFI_GUID& name) const;
  DevicePath File(std::u16string_view name) const;

  // With the end node.
  const Bytes& bytes() const { return bytes_; }
  // Points into bytes_, so it holds only while this object lives and is not assigned to.
  const EFI_DEVICE_PATH_PROTOCOL* get() const {
    return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(bytes_.data());
  }
  // Cuts the end node off the tail without a check, so bytes_ must hold at least that node; a
  // default path gives an empty span.
  std::span<const uint8_t> Nodes() const { return {bytes_.data(), bytes_.size() - sizeof(kEndDevicePathNode)}; }
  bool StartsWith(const DevicePath& head) const;
  bool operator==(const DevicePath&) const = default;

 private:
  // Type, subtype and the length 4, low byte first: a lone end node, so even a default path is
  // properly terminated.
  Bytes bytes_ = {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, 4, 0};
};

const EFI_DEVICE_PATH_PROTOCOL* NextNode(const EFI_DEVICE_PATH_PROTOCOL* node);

}  // namespace fake
