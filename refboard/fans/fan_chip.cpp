#include "refboard/fans/fan_chip.h"

#include <algorithm>

#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/base/variable.h"
#include "platform/uefi/board_fans.h"
#include "platform/uefi/board_setup.h"
#include "refboard/monitor/sensors.h"
#include "refboard/registers.h"

namespace refboard {
namespace {

constexpr uint8_t kChannels = 4;
constexpr uint8_t kGpioBits[kChannels] = {1, 3, 4, 5};
constexpr int32_t kFullDuty = 255;
constexpr FanCalibrateData kLowestPwmPercent = {18, 24, 24, 22};
constexpr FanCalibrateData kLowestDcPercent = {45, 40, 42, 48};

uint8_t gBanks[3][256];

uint8_t& At(FanChipRegister where) { return gBanks[where.bank][where.index]; }

struct FanGpio : RegisterDevice {
  uint32_t* Find(RegisterSpace space, uint64_t address) {
    if (space != RegisterSpace::Memory) return nullptr;
    return address == kFanGpioEnable ? &enable : address == kFanGpioLevel ? &level : nullptr;
  }
  std::optional<uint64_t> Read(RegisterSpace space, uint64_t address, size_t) override {
    const uint32_t* value = Find(space, address);
    return value ? std::optional<uint64_t>(*value) : std::nullopt;
  }
  bool Write(RegisterSpace space, uint64_t address, size_t width, uint64_t value) override {
    uint32_t* target = Find(space, address);
    const uint64_t mask = (uint64_t{1} << 8 * width) - 1;
    if (target) *target = (*target & ~mask) | (value & mask);
    return target != nullptr;
  }

  uint32_t enable = 0;
  uint32_t level = UINT32_MAX;
} gGpio;

uint8_t DutyOf(FanChipChannel channel) {
  const int32_t now = ReadSensor(MonitorRegister::CpuTemperature) / 10;
  if (At(channel.Stop()) != FanChipChannel::kNeverStops && now < At(channel.Stop())) return 0;
  if (now >= At(channel.FullSpeedTemperature())) return kFullDuty;
  const int32_t slope = At(channel.Slope()) & FanChipChannel::kSlopeMask;
  int32_t eighths = slope * std::max(now - At(channel.StartTemperature()), 0);
  if (At(channel.SlopeChange()) & FanChipChannel::kTopBit) {
    const int32_t later_slope = (slope + At(channel.SlopeChange())) & FanChipChannel::kSlopeMask;
    eighths += (later_slope - slope) * std::max(now - At(channel.BreakTemperature()), 0);
  }
  return std::clamp(At(channel.StartDuty()) + eighths / 8, 0, kFullDuty);
}

uint8_t DutyOfHeader(MonitorRegister fan) {
  using enum MonitorRegister;
  if (fan == WaterPump) return kFullDuty / 2;
  return DutyOf({static_cast<uint8_t>(fan == ChassisFan1 ? 2 : fan == ChassisFan2 ? 3 : fan == ChassisFan3 ? 4 : 1)});
}

EFI_STATUS ReadRegister(uint8_t bank, uint8_t index, uint8_t* value) {
  if (bank >= std::size(gBanks)) return EFI_INVALID_PARAMETER;
  *value = gBanks[bank][index];
  return EFI_SUCCESS;
}

EFI_STATUS WriteRegister(uint8_t bank, uint8_t index, uint8_t value) {
  static uint8_t logged[kChannels];
  if (bank >= std::size(gBanks)) return EFI_INVALID_PARAMETER;
  gBanks[bank][index] = value;
  for (uint8_t number = 1; number <= kChannels; ++number) {
    const uint8_t duty = DutyOf({number});
    if (std::exchange(logged[number - 1], duty) != duty) DebugPrint("fan chip: channel %d duty %d\n", number, duty);
  }
  return EFI_SUCCESS;
}

void Calibrate(EFI_EVENT, void*) {
  FanCalibrateData percents;
  FanCalibrateFlags modes;
  for (size_t i = 0; i < kChannels; ++i) {
    const bool pwm = gGpio.level >> kGpioBits[i] & 1;
    percents[i] = (pwm ? kLowestPwmPercent : kLowestDcPercent)[i];
    modes[i] = pwm ? CalibratedMode::Pwm : CalibratedMode::Dc;
  }
  SetVariableData(u"FanCalibrateData", kFanCalibrateDataGuid, kVariableStoredBoot, BytesOf(percents));
  SetVariableData(u"FanCalibrateFlag", kSetupVariableGuid, kVariableStoredBoot, BytesOf(modes));
}

}  // namespace

void InstallFanChip() {
  static constexpr FAN_CHIP_PROTOCOL kChip = {{}, ReadRegister, WriteRegister};
  // After a reset the chip runs every fan at half duty until it gets hot.
  for (FanChipChannel channel{1}; channel.number <= kChannels; ++channel.number) {
    At(channel.Stop()) = FanChipChannel::kNeverStops;
    At(channel.StartDuty()) = kFullDuty / 2;
    At(channel.FullSpeedTemperature()) = 100;
  }
  InstallOnNewHandle(&kChip);
  AttachRegisterDevice(gGpio);
  ConnectFanControl(DutyOfHeader);
  WatchProtocol(FAN_OPTIMIZE_REQUEST_PROTOCOL, Calibrate);
}

}  // namespace refboard
