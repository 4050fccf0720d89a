// Offsets and values in a PCI function's configuration space.
#pragma once

#include <cstdint>

inline constexpr uint8_t kPciVendorId = 0x00;
inline constexpr uint8_t kPciStatus = 0x06;
inline constexpr uint8_t kPciSubclass = 0x0A;
inline constexpr uint8_t kPciBaseClass = 0x0B;
inline constexpr uint8_t kPciSecondaryBus = 0x19;
inline constexpr uint8_t kPciSubordinateBus = 0x1A;
inline constexpr uint8_t kPciFirstCapability = 0x34;

inline constexpr uint8_t kPciStatusCapabilities = 0x10;
inline constexpr uint8_t kPciClassDisplay = 0x03;
inline constexpr uint8_t kPciSubclassIde = 0x01;

// The PCI Express capability, and offsets in it.
inline constexpr uint8_t kPcieCapabilityId = 0x10;
inline constexpr uint8_t kPcieLinkCapabilities = 0x0C;
inline constexpr uint8_t kPcieLinkStatus = 0x12;
