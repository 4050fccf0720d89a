// Simulated PCI functions, seen through the configuration window, PCI I/O and the root bridge.
#pragma once

#include <array>

#include "platform/base/device_paths.h"
#include "platform/uefi/pci_io.h"

namespace refboard {

inline constexpr uint64_t kConfigWindow = 0xF8000000;

struct PciSlot {
  uint8_t device;
  uint8_t function;

  bool operator==(const PciSlot&) const = default;
};

// From the root bridge through these functions.
DevicePathPtr PciPath(std::initializer_list<PciSlot> route);

class PciFunction : EFI_PCI_IO_PROTOCOL {
 public:
  PciFunction(uint8_t bus, PciSlot slot, DevicePathPtr path);
  PciFunction(const PciFunction&) = delete;

  // A null parent is bus 0. The function stays for good.
  static PciFunction& Add(const PciFunction* parent, PciSlot slot, uint32_t ids, uint16_t device_class);
  static PciFunction* Find(uint8_t bus, PciSlot slot);

  void SetBuses(uint8_t secondary, uint8_t subordinate);
  void SetExpressLink(uint8_t speed, uint8_t width);
  EFI_STATUS Read(size_t offset, size_t size, void* buffer) const;

  std::array<uint8_t, 256> config = {};

 private:
  void Publish();

  // The rest of the protocol, which no driver gets to use.
  [[maybe_unused]] void* unused_members_[6] = {};
  uint8_t bus_;
  PciSlot slot_;
  DevicePathPtr path_;
};

void InstallPciBus();

}  // namespace refboard
