#include "gui/time.h"

#include <algorithm>
#include <bit>

#include "platform/hardware/hardware.h"
#include "platform/uefi/services.h"

namespace {

constexpr uint64_t kMicrosecondsPerMillisecond = 1000;
constexpr uint64_t kMillisecondsPerSecond = 1000;

uint64_t CountTicksInOneMillisecond() {
  const uint64_t before = ReadTsc();
  gBS->Stall(kMicrosecondsPerMillisecond);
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
    frequency = std::max<uint64_t>(ticks, 1) * kMillisecondsPerSecond;
  }
  return frequency;
}

uint64_t TscToMilliseconds(uint64_t tsc) {
  const uint64_t frequency = GetTscFrequency();
  const uint64_t rest = tsc % frequency;
  // Keeps the product within 64 bits.
  constexpr int kKeptBits = 34;
  const int shift = std::max(0, static_cast<int>(std::bit_width(rest)) - kKeptBits);
  return tsc / frequency * kMillisecondsPerSecond + (rest >> shift) * kMillisecondsPerSecond / (frequency >> shift);
}

uint64_t NowMilliseconds() {
  GetTscFrequency();  // The first call takes time.
  return TscToMilliseconds(ReadTsc());
}
