/*
 * Simulates the hardware monitor: each reading is a nominal value plus a slow drift derived from
 * the processor's time stamp counter. Fan speeds follow the duty reported by a replaceable source,
 * and the core voltage follows the operating point. An option can pin a sensor to a fixed value
 * instead.
 */
#include "refboard/monitor/sensors.h"

#include <algorithm>

#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/hardware/hardware.h"
#include "refboard/monitor/operating_point.h"
#include "refboard/options.h"

namespace refboard {
namespace {

using enum MonitorRegister;

struct Fan {
  MonitorRegister header;
  int32_t top_speed;
};

// Nothing is plugged into the AIO pump's header.
constexpr Fan kFans[] = {{CpuFan, 2400},      {ChassisFan1, 1800},    {ChassisFan2, 1600},
                         {ChassisFan3, 1500}, {CpuOptionalFan, 2200}, {WaterPump, 4200}};

constexpr int32_t kFullDuty = 255;

// Serves until ConnectFanControl replaces it, and runs the fans at about half speed.
FanDutySource gFanDuty = [](MonitorRegister) -> uint8_t { return kFullDuty / 2; };

// Swings between -amplitude and amplitude. A step lasts about a third of a second.
int32_t Drift(int32_t amplitude, int32_t steps_each_way) {
  const int32_t step = (ReadTsc() >> 30) % (2 * steps_each_way);
  // A triangle wave: with an amplitude of 40 and 37 steps each way, step 0 gives -40, step 37
  // gives 40, and step 74 starts again.
  return 2 * amplitude * std::min(step, 2 * steps_each_way - step) / steps_each_way - amplitude;
}

int32_t FanSpeed(MonitorRegister header) {
  const auto fan = std::ranges::find(kFans, header, &Fan::header);
  const int32_t speed = fan != std::end(kFans) ? fan->top_speed * gFanDuty(header) / kFullDuty : 0;
  // The fan's place in the table sets its period, so the fans do not swing in unison. An unknown
  // header stays at 0.
  return speed + Drift(speed / 100, 7 + (fan - kFans));
}

int32_t Measure(MonitorRegister sensor) {
  switch (sensor) {
    case CpuTemperature:
      // In tenths of a degree, between 395 and 505.
      return 450 + Drift(40, 37) + Drift(15, 9);
    case BoardTemperature:
      return 330 + Drift(12, 61);
    case CoreVoltage:
      // Moves in multiples of 8 mV, at most 16 either way.
      return OperatingPoint().CoreVoltage + 8 * Drift(2, 5);
    case Rail3V3:
      return 3312 + 16 * Drift(1, 13);
    case Rail5V:
      return 5040 + 20 * Drift(1, 17);
    case Rail12V:
      return 12096 + 48 * Drift(1, 11);
    default:
      return FanSpeed(sensor);
  }
}

}  // namespace

int32_t ReadSensor(MonitorRegister sensor) {
  // The option's items are keyed by the register number in four hexadecimal digits.
  const auto pinned = ParseUnsigned(OptionItem("sensors", Format("%04X", sensor)).value_or(""));
  return pinned ? static_cast<int32_t>(*pinned) : Measure(sensor);
}

// The source is called at each fan reading from then on, so it must stay callable.
void ConnectFanControl(FanDutySource source) { gFanDuty = source; }

void InstallHardwareMonitor() {
  // One function serves all three members, since the register alone decides what is measured.
  static constexpr HW_MONITOR_PROTOCOL kMonitor = {ReadSensor, ReadSensor, ReadSensor};
  InstallOnNewHandle(&kMonitor);
}

}  // namespace refboard
