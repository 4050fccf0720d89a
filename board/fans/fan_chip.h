// Programs one channel of the fan-control chip, and the line that selects a header's drive mode.
#pragma once

#include "platform/uefi/board_fans.h"

struct FanPoint {
  uint8_t temperature;
  uint8_t duty;
};

class FanChip {
 public:
  FanChip(const FAN_CHIP_PROTOCOL& chip, uint8_t channel) : chip_(chip), channel_{channel} {}

  void SetFanChipFixedDuty() const;
  // One slope, or two, up to full duty.
  void SetFanChipCurve1(FanPoint start, uint8_t full_speed_temperature) const;
  void SetFanChipCurve2(FanPoint start, FanPoint bend, uint8_t full_speed_temperature) const;
  // The three points of a manual curve. It leaves the stop register alone.
  void SetFanChipCurve3(FanPoint lower, FanPoint middle, FanPoint upper) const;
  void SetStopTemperature(uint8_t temperature) const { Write(channel_.Stop(), temperature); }

 private:
  uint8_t Read(FanChipRegister where) const;
  void Write(FanChipRegister where, uint8_t value) const { chip_.WriteRegister(where.bank, where.index, value); }
  void WriteEnds(FanPoint start, uint8_t full_speed_temperature) const;
  void WriteBreak(uint8_t temperature, uint8_t slope_change) const;
  void ClearLaterBreaks() const;
  void EnableAndStrobe() const;

  const FAN_CHIP_PROTOCOL& chip_;
  FanChipChannel channel_;
};

enum class FanGpioMode : uint8_t { Dc = 2, Pwm = 3 };

void SetBoardGpioBit(uint8_t header, FanGpioMode mode);
