// The clocks, voltages and timings that the machine runs at: what the stored settings asked for at power-on, with
// "Auto" resolved.
#pragma once

#include <cstdint>

#include "platform/uefi/board_setup.h"

namespace refboard {

inline constexpr char kProcessorName[] = "Koru Reference 8-Core Processor";
inline constexpr uint8_t kDimmSlots = 4;
inline constexpr uint32_t kDimmMegabytes = 8192;

const BOARD_SETUP& OperatingPoint();
uint32_t MemoryMegahertz();

// All four slots are filled, unless the option "dimms=1,3" names some. Slots count from 0 here, two to a channel.
bool HasDimm(uint8_t slot);
uint32_t MemoryMegabytes();

}  // namespace refboard
