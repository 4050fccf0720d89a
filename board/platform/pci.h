// The PCI configuration space, through the chipset's memory-mapped window.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/uefi/device_path.h"

struct PciLocation {
  uint8_t bus = 0;
  uint8_t device = 0;
  uint8_t function = 0;

  bool operator==(const PciLocation&) const = default;

  // For MmioRead8 and its kin.
  constexpr uint64_t ConfigAddress(uint16_t offset) const {
    constexpr uint64_t kConfigWindow = 0xF8000000;
    return kConfigWindow + (uint64_t{bus} << 20 | uint64_t{device} << 15 | uint64_t{function} << 12) + offset;
  }
};

// The device and function of the path's first PCI node, which lies on bus 0.
std::optional<PciLocation> FirstPciNode(const EFI_DEVICE_PATH_PROTOCOL* path);

// The last PCI function on the path.
std::optional<PciLocation> LocatePciFunction(const EFI_DEVICE_PATH_PROTOCOL* path);

// True for a SATA or NVM Express controller other than the chipset's own SATA controller.
bool ClassifyStorageController(const EFI_DEVICE_PATH_PROTOCOL* path);
