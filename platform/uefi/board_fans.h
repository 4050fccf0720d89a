// What the fan tuning code shares with the board's other drivers.
#pragma once

#include <array>

#include "platform/uefi/types.h"

// The fan-control chip's registers. The members take no interface argument.
struct FAN_CHIP_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("6903637D-EDB3-4B98-A0C3-D4AC7E878BC3");

  void* Unused[3];
  EFI_STATUS (*ReadRegister)(uint8_t Bank, uint8_t Register, uint8_t* Value);
  EFI_STATUS (*WriteRegister)(uint8_t Bank, uint8_t Register, uint8_t Value);
};

struct FanChipRegister {
  uint8_t bank;
  uint8_t index;
};

// The registers of one of the chip's channels, which count from 1.
struct FanChipChannel {
  static constexpr uint8_t kNeverStops = 0x80;
  static constexpr uint8_t kSlopeMask = 0x7F;
  static constexpr uint8_t kTopBit = 0x80;  // enables a channel or a break, and strobes an update
  static constexpr FanChipRegister kStrobe = {0, 0x0A};

  constexpr FanChipRegister Stop() const { return Main(0x60); }
  constexpr FanChipRegister StartTemperature() const { return Main(0x61); }
  constexpr FanChipRegister FullSpeedTemperature() const { return Main(0x62); }
  constexpr FanChipRegister StartDuty() const { return Main(0x63); }
  constexpr FanChipRegister Slope() const { return Main(0x64); }  // in eighths of a duty step per degree
  constexpr FanChipRegister Control() const { return Main(0x65); }
  constexpr FanChipRegister BreakTemperature() const { return Extended(0x10); }
  constexpr FanChipRegister SlopeChange() const { return Extended(0x11); }
  constexpr FanChipRegister BreakControl() const { return Extended(0x13); }
  constexpr std::array<FanChipRegister, 2> LaterBreaks() const { return {Extended(0x15), Extended(0x19)}; }
  constexpr FanChipRegister Enable() const { return {0, static_cast<uint8_t>(number == 4 ? 0x1E : 0x14 + number)}; }

  constexpr FanChipRegister Main(int first) const { return {0, static_cast<uint8_t>(first + 8 * (number - 1))}; }
  constexpr FanChipRegister Extended(int first) const { return {2, static_cast<uint8_t>(first + 16 * (number - 1))}; }

  uint8_t number;
};

// One bit of each for every header: whether the line is driven, and its level, which is high for PWM.
inline constexpr uint64_t kFanGpioEnable = 0xFEC30000;
inline constexpr uint64_t kFanGpioLevel = 0xFEC30008;

// Its interface is the array of seven FanCurveBlocks.
inline constexpr EFI_GUID FAN_CURVE_DATA_PROTOCOL = Guid("668A01C6-3A88-4C0A-9152-A1B83FB84196");
// Its arrival asks the board to find the fans' lowest duties.
inline constexpr EFI_GUID FAN_OPTIMIZE_REQUEST_PROTOCOL = Guid("11E1E16E-6536-45B2-B4BD-1BD92C0516DC");

// "FanCalibrateData": the lowest duty of each fan in percent. "FanCalibrateFlag": the drive mode in which it was found.
inline constexpr EFI_GUID kFanCalibrateDataGuid = Guid("948343AC-A700-4FAB-91C1-AC27C16A0CC3");
enum class CalibratedMode : uint32_t { None = 0, Dc = 1, Pwm = 2 };
using FanCalibrateData = std::array<uint8_t, 4>;
using FanCalibrateFlags = std::array<CalibratedMode, 4>;
