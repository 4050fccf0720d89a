// The fans' curves: read from the "Ventix" stores, edited on the fan page, and written back and into the chip.
#pragma once

#include "gui/controls/fan_curve_block.h"

// Also the numbers of the fans' speed sensors.
enum FanType : uint32_t { kCpuFan = 14, kChassisFan1, kChassisFan2, kChassisFan3, kWaterPump = 20 };

enum FanDriveMode : uint32_t { kDrivePwm = 0, kDriveDc = 1 };

inline constexpr int32_t kFullFanDuty = 255;

// Half up, for values that are never negative. In whole numbers, because in floats `+ 0.5` misrounds the value just
// below a half, and large values lose their last digits.
constexpr int32_t RoundedQuotient(int64_t dividend, int64_t divisor) {
  return static_cast<int32_t>((2 * dividend + divisor) / (2 * divisor));
}

constexpr int32_t DutyFromPercent(int32_t percent) { return RoundedQuotient(int64_t{percent} * kFullFanDuty, 100); }
constexpr int32_t PercentFromDuty(int32_t duty) { return RoundedQuotient(int64_t{duty} * 100, kFullFanDuty); }

// What the pages show and other drivers read, from the CPU fan to the pump. The two blocks before the pump's stay zero.
inline std::array<FanCurveBlock, kWaterPump - kCpuFan + 1> gFanCurveBlocks;

inline FanCurveBlock& WorkingFanBlock(uint32_t type) { return gFanCurveBlocks[type - kCpuFan]; }
inline FanCurve& ManualCurve(FanCurveBlock& block) { return block.curves[*FanCurveSlot(FanProfile::Manual)]; }

// Keeps the temperatures in order, five degrees apart where they must be, and at most 75.
void ClampManualCurve(FanCurve& curve, int32_t minimum_temperature);

// Switches the header's drive mode, and gives its working block that mode's curves.
void SetFanCurvePreset(uint32_t type, uint32_t drive_mode);

// Changes the cached "Ventix" store, and programs the chip at once. The curve counts only for the manual profile.
void ApplyFanProfile(uint32_t type, FanProfile profile, const FanCurve& curve, uint32_t drive_mode, bool fan_off);
