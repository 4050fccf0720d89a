#include "gui/time.h"

#include <algorithm>
#include <bit>

#include "platform/hardware/hardware.h"
#include "platform/uefi/services.h"

namespace {

uint64_t CountTicksInOneMillisecond() {
  const uint64_t before = ReadTsc();
  gBS->Stall(1000);
  return ReadTsc() - before;
}

}  // namespace

uint64_t GetTscFrequency() {
  static uint64_t frequency;
  if (frequency == 0) {
    // A stall is never short, but an interrupt can make it long.
    constexpr int kSamples = 5;
    uint64_t ticks = UINT64_MAX;
    for (int i = 0; i < kSamples; ++i) ticks = std::min(ticks, CountTicksInOneMillisecond());
    frequency = std::max<uint64_t>(ticks, 1) * 1000;
  }
  return frequency;
}

uint64_t TscToMilliseconds(uint64_t tsc) {
  const uint64_t frequency = GetTscFrequency();
  const uint64_t rest = tsc % frequency;
  // Keeps the product within 64 bits.
  const int shift = std::max(0, static_cast<int>(std::bit_width(rest)) - 34);
  return tsc / frequency * 1000 + (rest >> shift) * 1000 / (frequency >> shift);
}

uint64_t NowMilliseconds() {
  GetTscFrequency();  // The first call takes time.
  return TscToMilliseconds(ReadTsc());
}
