// The fans' curves: read from the "Ventix" stores, edited on the fan page, and written back and into the chip.
#pragma once

#include "gui/controls/fan_curve_block.h"

// Also the numbers of the fans' speed sensors.
enum FanType : uint32_t { kCpuFan = 14, kChassisFan1, kChassisFan2, kChassisFan3, kWaterPump = 20 };

enum FanDriveMode : uint32_t { kDrivePwm = 0, kDriveDc = 1 };

inline constexpr int32_t kFullFanDuty = 255;

constexpr int32_t DutyFromPercent(int32_t percent) { return static_cast<int32_t>(percent * 255.0f / 100.0f + 0.5f); }
constexpr int32_t PercentFromDuty(int32_t duty) { return static_cast<int32_t>(duty * 100.0f / 255.0f + 0.5f); }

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
