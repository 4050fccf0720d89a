#include "board/fans/fan_chip.h"

#include <algorithm>

#include "platform/hardware/hardware.h"

namespace {

constexpr uint8_t kFullDuty = 255;
constexpr uint8_t kSteepest = FanChipChannel::kSlopeMask;
constexpr uint8_t kTopBit = FanChipChannel::kTopBit;

constexpr uint8_t kHeaderBits[] = {1, 3, 4, 5, 3, 2};
// This one is pulled to PWM when its line is let go.
constexpr uint8_t kPulledUpHeader = 4;

// A chip slope never falls, and one steeper than the register holds is taken as the steepest.
uint8_t Slope(FanPoint from, FanPoint to) {
  constexpr int kUnitsPerDutyStep = 8;
  if (to.temperature <= from.temperature) return kSteepest;
  const int slope = (to.duty - from.duty) * kUnitsPerDutyStep / (to.temperature - from.temperature);
  return std::clamp(slope, 0, int{kSteepest});
}

void SetGpioBit(uint64_t address, uint32_t bit, bool set) {
  const uint32_t value = MmioRead32(address);
  MmioWrite32(address, set ? value | bit : value & ~bit);
}

}  // namespace

void FanChip::SetFanChipFixedDuty() const {
  SetStopTemperature(FanChipChannel::kNeverStops);
  Write(channel_.StartDuty(), kFullDuty);
  Write(channel_.SlopeChange(), 0);
  ClearLaterBreaks();
}

void FanChip::SetFanChipCurve1(FanPoint start, uint8_t full_speed_temperature) const {
  SetStopTemperature(FanChipChannel::kNeverStops);
  WriteEnds(start, full_speed_temperature);
  Write(channel_.Slope(), Slope(start, {full_speed_temperature, kFullDuty}));
  Write(channel_.Control(), 0);
  Write(channel_.SlopeChange(), 0);
  ClearLaterBreaks();
  EnableAndStrobe();
}

void FanChip::SetFanChipCurve2(FanPoint start, FanPoint bend, uint8_t full_speed_temperature) const {
  const uint8_t first = Slope(start, bend);
  Write(channel_.SlopeChange(), 0);
  SetStopTemperature(FanChipChannel::kNeverStops);
  WriteEnds(start, full_speed_temperature);
  Write(channel_.Slope(), first);
  Write(channel_.Control(), 0);
  WriteBreak(bend.temperature, Slope(bend, {full_speed_temperature, kFullDuty}) - first);
  EnableAndStrobe();
}

void FanChip::SetFanChipCurve3(FanPoint lower, FanPoint middle, FanPoint upper) const {
  uint8_t first = Slope(lower, middle);
  uint8_t second = Slope(middle, upper);
  // A curve that flattens is programmed as one straight line.
  if (first > second && upper.temperature > lower.temperature) first = second = Slope(lower, upper);
  Write(channel_.SlopeChange(), 0);
  WriteEnds(lower, upper.temperature);
  Write(channel_.Slope(), (Read(channel_.Slope()) & kTopBit) | first);
  WriteBreak(middle.temperature, second - first);
  EnableAndStrobe();
}

uint8_t FanChip::Read(FanChipRegister where) const {
  uint8_t value = 0;
  chip_.ReadRegister(where.bank, where.index, &value);
  return value;
}

void FanChip::WriteEnds(FanPoint start, uint8_t full_speed_temperature) const {
  Write(channel_.StartTemperature(), start.temperature);
  Write(channel_.FullSpeedTemperature(), full_speed_temperature);
  Write(channel_.StartDuty(), start.duty);
}

void FanChip::WriteBreak(uint8_t temperature, uint8_t slope_change) const {
  Write(channel_.BreakTemperature(), temperature);
  Write(channel_.BreakControl(), 0);
  Write(channel_.SlopeChange(), slope_change | kTopBit);
  ClearLaterBreaks();
}

void FanChip::ClearLaterBreaks() const {
  for (const FanChipRegister where : channel_.LaterBreaks()) Write(where, 0);
}

void FanChip::EnableAndStrobe() const {
  constexpr FanChipRegister kStrobe = FanChipChannel::kStrobe;
  Write(channel_.Enable(), Read(channel_.Enable()) | kTopBit);
  Write(kStrobe, Read(kStrobe) | kTopBit);
  Write(kStrobe, Read(kStrobe) & ~kTopBit);
}

void SetBoardGpioBit(uint8_t header, FanGpioMode mode) {
  if (header >= std::size(kHeaderBits) || (mode != FanGpioMode::Dc && mode != FanGpioMode::Pwm)) return;
  const uint32_t bit = 1u << kHeaderBits[header];
  if (header == kPulledUpHeader && mode == FanGpioMode::Pwm) return SetGpioBit(kFanGpioEnable, bit, false);
  SetGpioBit(kFanGpioEnable, bit, true);
  SetGpioBit(kFanGpioLevel, bit, mode == FanGpioMode::Pwm);
}
