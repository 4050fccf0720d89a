// Where each sensor's value comes from. Nothing is kept: a service may arrive late.
#include <algorithm>

#include "app/system_info.h"
#include "platform/base/protocol.h"
#include "platform/uefi/board_monitor.h"

namespace {

using Clocks = CPU_CLOCK_INFO_PROTOCOL;
using Monitor = HW_MONITOR_PROTOCOL;

// Ties a sensor to the protocol field that holds it, so that one Read serves the whole table.
struct ClockSource {
  Sensor sensor;
  uint32_t Clocks::*field;
};

constexpr ClockSource kClockSources[] = {
    {Sensor::CpuFrequency, &Clocks::CpuFrequency}, {Sensor::BaseClock, &Clocks::BaseClock},
    {Sensor::CpuRatio, &Clocks::CpuRatio},         {Sensor::MemoryFrequency, &Clocks::MemoryFrequency},
    {Sensor::MemorySize, &Clocks::MemorySize},
};

struct MonitorSource {
  Sensor sensor;
  // A member of the protocol that is itself a function, called with the register number.
  Monitor::Reader Monitor::*reader;
  MonitorRegister number;
  // Rows that leave this out keep 1, so their readings pass through unscaled.
  int32_t divisor = 1;
};

constexpr MonitorSource kMonitorSources[] = {
    {Sensor::CpuTemperature, &Monitor::ReadTemperature, MonitorRegister::CpuTemperature, 10},
    {Sensor::BoardTemperature, &Monitor::ReadTemperature, MonitorRegister::BoardTemperature, 10},
    {Sensor::CoreVoltage, &Monitor::ReadVoltage, MonitorRegister::CoreVoltage},
    {Sensor::Rail12V, &Monitor::ReadVoltage, MonitorRegister::Rail12V},
    {Sensor::Rail5V, &Monitor::ReadVoltage, MonitorRegister::Rail5V},
    {Sensor::Rail3V3, &Monitor::ReadVoltage, MonitorRegister::Rail3V3},
    {Sensor::CpuFan, &Monitor::ReadFanSpeed, MonitorRegister::CpuFan},
    {Sensor::ChassisFan1, &Monitor::ReadFanSpeed, MonitorRegister::ChassisFan1},
    {Sensor::ChassisFan2, &Monitor::ReadFanSpeed, MonitorRegister::ChassisFan2},
    {Sensor::ChassisFan3, &Monitor::ReadFanSpeed, MonitorRegister::ChassisFan3},
    {Sensor::CpuOptionalFan, &Monitor::ReadFanSpeed, MonitorRegister::CpuOptionalFan},
    {Sensor::WaterPump, &Monitor::ReadFanSpeed, MonitorRegister::WaterPump},
    {Sensor::AioPump, &Monitor::ReadFanSpeed, MonitorRegister::AioPump},
};

uint64_t Read(const ClockSource& source) {
  const auto* clocks = LocateProtocol<Clocks>();
  return clocks ? clocks->*source.field : 0;
}

int64_t Read(const MonitorSource& source) {
  const auto* monitor = LocateProtocol<Monitor>();
  // The division cuts off the fraction: a raw temperature of 457 with divisor 10 gives 45.
  return monitor ? (monitor->*source.reader)(source.number) / source.divisor : 0;
}

uint64_t ReadMemoryVoltage() {
  uint64_t millivolts = 0;
  // Without the protocol the starting value of 0 is what the caller gets.
  if (const auto* supply = LocateProtocol<DRAM_VOLTAGE_PROTOCOL>()) supply->Read(&millivolts);
  return millivolts;
}

}  // namespace

// Memory voltage has a protocol of its own and is answered first; the other sensors are looked up
// in the two tables in turn. A sensor found in neither gives 0, as does a missing protocol, so 0
// cannot be told from a true zero. A negative reading wraps around in the unsigned result, and the
// caller has to store it in an int64_t to get it back.
uint64_t ReadHwMonitorValue(Sensor sensor) {
  if (sensor == Sensor::MemoryVoltage) return ReadMemoryVoltage();
  const auto clock = std::ranges::find(kClockSources, sensor, &ClockSource::sensor);
  if (clock != std::end(kClockSources)) return Read(*clock);
  const auto monitored = std::ranges::find(kMonitorSources, sensor, &MonitorSource::sensor);
  return monitored != std::end(kMonitorSources) ? Read(*monitored) : 0;
}
