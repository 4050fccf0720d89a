// The toolkit's clock: the time-stamp counter, measured once against the firmware's Stall.
#pragma once

#include <cstdint>

// Ticks per second; never 0.
uint64_t GetTscFrequency();
uint64_t TscToMilliseconds(uint64_t tsc);
uint64_t NowMilliseconds();
