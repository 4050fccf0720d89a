#include "board/fans/fan_curves.h"

#include <algorithm>

#include "app/features.h"
#include "board/fans/fan_chip.h"
#include "board/service/setup_service.h"
#include "platform/base/protocol.h"
#include "platform/base/variable.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/board_stores.h"

namespace {

enum ControlMode : uint8_t { kControlFullSpeed, kControlAutomatic, kControlDc, kControlPwm };

constexpr int32_t kHottestManualPoint = 75;
constexpr int32_t kPointSpacing = 5;
constexpr int32_t kDefaultMinimumDuty[] = {51, 153};  // by drive mode
constexpr FanCurve kFullSpeedCurve = {{0, 100, 100, 100, 100}, {255, 255, 255, 255, 255}};
constexpr uint8_t kFullPercent = 100;

// Plain variables that the board's other drivers write. The first holds a byte for each header, 1 where it found a
// DC fan; the other two, by calibrated fan, the lowest duty and the drive mode in which it was found.
constexpr char16_t kDetectedModesName[] = u"SetupHWMFeatures";
using DetectedModes = std::array<uint8_t, 7>;
constexpr char16_t kCalibratedDutiesName[] = u"FanCalibrateData";
constexpr char16_t kCalibratedModesName[] = u"FanCalibrateFlag";

// In the order of the records of both stores.
struct FanHeader {
  FanType type;
  uint8_t detection_byte;  // in DetectedModes
  uint8_t channel;         // 0 for none; such a fan is not calibrated either
  uint8_t gpio_header;
  uint8_t minimum_temperature = 0;
};

constexpr FanHeader kHeaders[] = {
    {kCpuFan, 0, 1, 0},      {kChassisFan1, 2, 2, 1},   {kChassisFan2, 3, 3, 2},
    {kChassisFan3, 4, 4, 3}, {kWaterPump, 6, 0, 5, 20},
};

constexpr auto EmptyPresets() {
  std::array<std::array<FanCurveBlock, 2>, std::size(kHeaders)> presets{};
  for (size_t fan = 0; fan < presets.size(); ++fan) {
    for (const uint32_t mode : {kDrivePwm, kDriveDc}) {
      FanCurveBlock& block = presets[fan][mode];
      block.fan_type = kHeaders[fan].type;
      block.drive_mode = mode;
      block.fan_off_allowed = mode == kDriveDc && kHeaders[fan].type != kCpuFan;
      block.curves[*FanCurveSlot(FanProfile::FullSpeed)] = kFullSpeedCurve;
      block.minimum_temperature = kHeaders[fan].minimum_temperature;
      block.minimum_duty = kDefaultMinimumDuty[mode];
    }
  }
  return presets;
}

// By fan, then by drive mode.
constinit auto gFanPresetBlocks = EmptyPresets();

std::optional<size_t> FindHeader(uint32_t type) {
  for (size_t fan = 0; fan < std::size(kHeaders); ++fan) {
    if (kHeaders[fan].type == type) return fan;
  }
  return std::nullopt;
}

VENTIX_STORE* CachedFanSettings() { return GetVariableBufferAs<VENTIX_STORE>(kVentixName, kSetupVariableGuid); }

int32_t StoredDuty(uint8_t percent) { return DutyFromPercent(std::min(percent, kFullPercent)); }

uint32_t DriveModeOf(const FanHeader& header, const VENTIX_FAN& settings) {
  if (settings.ControlMode > kControlAutomatic) return settings.ControlMode == kControlDc ? kDriveDc : kDrivePwm;
  const auto detected = GetVariableAs<DetectedModes>(kDetectedModesName, kSetupVariableGuid);
  return detected && (*detected)[header.detection_byte] == 1 ? kDriveDc : kDrivePwm;
}

int32_t MinimumDuty(const FanHeader& header, uint32_t mode) {
  const auto percents = GetVariableAs<FanCalibrateData>(kCalibratedDutiesName, kFanCalibrateDataGuid);
  const auto flags = GetVariableAs<FanCalibrateFlags>(kCalibratedModesName, kSetupVariableGuid);
  const CalibratedMode wanted = mode == kDriveDc ? CalibratedMode::Dc : CalibratedMode::Pwm;
  const bool calibrated = header.channel && percents && flags && (*flags)[header.channel - 1] == wanted;
  return calibrated ? StoredDuty((*percents)[header.channel - 1]) : kDefaultMinimumDuty[mode];
}

FanProfile StoredProfile(const VENTIX_FAN& settings) {
  if (settings.ControlMode == kControlFullSpeed) return FanProfile::FullSpeed;
  return FanCurveSlot(FanProfile(settings.Profile)) ? FanProfile(settings.Profile) : FanProfile::Standard;
}

void LoadFactoryCurves(FanCurveBlock& block, const VENTIX_CONFIG_STORE& config, size_t fan) {
  const uint32_t mode = block.drive_mode;
  const VENTIX_CURVE& factory = config.Fans[fan].Standard[mode];
  const auto load = [&](FanProfile profile, int sign, const VENTIX_SHIFT& shift) {
    FanCurve& curve = block.curves[*FanCurveSlot(profile)];
    for (size_t i = 0; i < kFanCurvePoints; ++i) {
      curve.temperature[i] = std::max(factory.Temperatures[i] + sign * shift.Degrees[i], 0);
      curve.duty[i] = i < std::size(factory.Duties) ? factory.Duties[i] : kFullFanDuty;
    }
  };
  load(FanProfile::Standard, 0, {});
  load(FanProfile::Turbo, -1, config.Turbo[mode]);
  load(FanProfile::Silent, 1, config.Silent[mode]);
}

void LoadUserSettings(FanCurveBlock& block, const VENTIX_FAN& settings) {
  const uint32_t mode = block.drive_mode;
  block.selected_profile = StoredProfile(settings);
  block.fan_off = block.fan_off_allowed ? settings.FanOff : 0;
  ManualCurve(block) = {{0, settings.LowerTemperature[mode], settings.MiddleTemperature[mode],
                         settings.UpperTemperature, kHottestManualPoint},
                        {static_cast<int32_t>(block.minimum_duty), StoredDuty(settings.LowerDuty[mode]),
                         StoredDuty(settings.MiddleDuty[mode]), StoredDuty(settings.UpperDuty), kFullFanDuty}};
  ClampManualCurve(ManualCurve(block), block.minimum_temperature);
}

void StoreManualCurve(VENTIX_FAN& settings, const FanCurve& curve, uint32_t mode, int32_t minimum_duty) {
  settings.LowerTemperature[mode] = curve.temperature[1];
  settings.MiddleTemperature[mode] = curve.temperature[2];
  settings.UpperTemperature = std::min(curve.temperature[3], kHottestManualPoint);
  settings.LowerDuty[mode] = PercentFromDuty(std::max(curve.duty[1], minimum_duty));
  settings.MiddleDuty[mode] = PercentFromDuty(curve.duty[2]);
  settings.UpperDuty =
      curve.duty[3] >= minimum_duty ? std::min<int32_t>(PercentFromDuty(curve.duty[3]), kFullPercent) : kFullPercent;
}

void ProgramFanChannel(uint8_t channel, const FanCurveBlock& preset, FanProfile profile, bool fan_off) {
  const auto* protocol = LocateProtocol<FAN_CHIP_PROTOCOL>();
  if (!protocol) return;
  const FanChip chip(*protocol, channel);
  const FanCurve& curve = preset.curves[*FanCurveSlot(profile)];
  // Whatever the stores hold, a running fan never gets less than its minimum.
  const auto point = [&](size_t i) {
    return FanPoint{static_cast<uint8_t>(std::clamp<int32_t>(curve.temperature[i], 0, UINT8_MAX)),
                    static_cast<uint8_t>(std::clamp<int32_t>(curve.duty[i], preset.minimum_duty, kFullFanDuty))};
  };
  if (profile == FanProfile::FullSpeed) {
    chip.SetFanChipFixedDuty();
  } else if (profile == FanProfile::Manual) {
    chip.SetFanChipCurve3(point(1), point(2), point(3));
    chip.SetStopTemperature(fan_off ? point(1).temperature : FanChipChannel::kNeverStops);
  } else if (preset.drive_mode == kDrivePwm) {
    chip.SetFanChipCurve2(point(0), point(1), point(2).temperature);
  } else {
    chip.SetFanChipCurve1(point(0), point(1).temperature);
  }
}

// The arrival is what other drivers watch, so every load announces the curves again; a reinstall does that without
// leaving a handle behind for each visit of setup.
void AnnounceFanCurves() {
  static EFI_HANDLE handle = nullptr;
  FanCurveBlock* const blocks = gFanCurveBlocks.data();
  if (handle) {
    gBS->ReinstallProtocolInterface(handle, &FAN_CURVE_DATA_PROTOCOL, blocks, blocks);
  } else {
    InstallProtocol(handle, blocks, FAN_CURVE_DATA_PROTOCOL);
  }
}

}  // namespace

void InitFanTuning() {
  const VENTIX_STORE* settings = CachedFanSettings();
  const auto* config = GetVariableBufferAs<VENTIX_CONFIG_STORE>(kVentixConfigName, kSetupVariableGuid);
  if (!settings || !config) return;
  for (size_t fan = 0; fan < std::size(kHeaders); ++fan) {
    const uint32_t mode = DriveModeOf(kHeaders[fan], settings->Fans[fan]);
    gFanPresetBlocks[fan][mode].minimum_duty = MinimumDuty(kHeaders[fan], mode);
    for (FanCurveBlock& preset : gFanPresetBlocks[fan]) {
      LoadFactoryCurves(preset, *config, fan);
      LoadUserSettings(preset, settings->Fans[fan]);
    }
    WorkingFanBlock(kHeaders[fan].type) = gFanPresetBlocks[fan][mode];
  }
  AnnounceFanCurves();
}

const FanCurveBlock* GetCpuFanCurveBlock() {
  return WorkingFanBlock(kCpuFan).fan_type == kCpuFan ? &WorkingFanBlock(kCpuFan) : nullptr;
}

void ClampManualCurve(FanCurve& curve, int32_t minimum_temperature) {
  auto& t = curve.temperature;
  t[0] = minimum_temperature;
  for (int32_t i = 1; i < int32_t{kFanCurvePoints}; ++i)
    t[i] = std::max(t[i], minimum_temperature + kPointSpacing * (i - 1));
  t[4] = std::min(t[4], kHottestManualPoint);
  t[3] = std::min(t[3], t[4]);
  t[2] = std::min(t[2], t[3] - kPointSpacing);
  t[1] = std::min(t[1], t[2] - kPointSpacing);
}

void SetFanCurvePreset(uint32_t type, uint32_t drive_mode) {
  const auto fan = FindHeader(type);
  if (!fan) return;
  const bool dc = drive_mode == kDriveDc;
  SetBoardGpioBit(kHeaders[*fan].gpio_header, dc ? FanGpioMode::Dc : FanGpioMode::Pwm);
  WorkingFanBlock(type) = gFanPresetBlocks[*fan][dc];
}

void ApplyFanProfile(uint32_t type, FanProfile profile, const FanCurve& curve, uint32_t drive_mode, bool fan_off) {
  const auto fan = FindHeader(type);
  VENTIX_STORE* store = CachedFanSettings();
  if (!fan || !store || !FanCurveSlot(profile) || (type == kWaterPump && profile != FanProfile::Manual)) return;
  const bool dc = drive_mode == kDriveDc;
  VENTIX_FAN& settings = store->Fans[*fan];
  FanCurveBlock& preset = gFanPresetBlocks[*fan][dc];
  FanCurveBlock& working = WorkingFanBlock(type);

  working.selected_profile = profile;
  settings.ControlMode = profile == FanProfile::FullSpeed ? kControlFullSpeed : dc ? kControlDc : kControlPwm;
  if (profile != FanProfile::FullSpeed) settings.Profile = static_cast<uint8_t>(profile);
  if (profile == FanProfile::Manual) {
    if (preset.fan_off_allowed) settings.FanOff = working.fan_off = preset.fan_off = fan_off;
    ManualCurve(preset) = ManualCurve(working) = curve;
    StoreManualCurve(settings, curve, dc, working.minimum_duty);
  }
  if (kHeaders[*fan].channel)
    ProgramFanChannel(kHeaders[*fan].channel, preset, profile, fan_off && preset.fan_off_allowed);
}
