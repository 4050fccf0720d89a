// The chipset's reset control register.
#pragma once

#include "platform/hardware/hardware.h"

inline constexpr uint16_t kResetControlPort = 0xCF9;
inline constexpr uint8_t kResetControlFullReset = 0x08;

// Resets the platform with the power switched off in between, so that the drives start afresh too.
inline void RequestPowerCycle() {
  constexpr uint8_t kResetCpuAndSystem = 0x06;
  IoWrite8(kResetControlPort, kResetControlFullReset | kResetCpuAndSystem);
}
