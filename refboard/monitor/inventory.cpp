/*
 * Publishes constant or power-on descriptions of the clocks, supplies, processor and memory
 * modules, each as a protocol on a new handle. The figures come from the operating point, apart
 * from the core voltage, which is read from the sensor. The installed structures are static,
 * because the handles keep pointing at them after the install functions return.
 */
#include "refboard/monitor/inventory.h"

#include <utility>

#include "platform/base/protocol.h"
#include "refboard/monitor/operating_point.h"
#include "refboard/monitor/sensors.h"

namespace refboard {
namespace {

// The board has a question for only some of its supplies.
uint64_t SupplyMillivolts(uint16_t question) {
  switch (question) {
    case kCoreVoltageQuestion:
      // Goes through the sensor, so it varies as the monitor's reading does; the other supplies
      // report their resolved setting.
      return ReadSensor(MonitorRegister::CoreVoltage);
    case kSocVoltageQuestion:
      return OperatingPoint().SocVoltage;
    case kDramVoltageQuestion:
      return OperatingPoint().DramVoltage;
    case kChipsetVoltageQuestion:
      return OperatingPoint().ChipsetVoltage;
    case kPllVoltageQuestion:
      return OperatingPoint().PllVoltage;
    default:
      // A supply without a question of its own reports a fixed 1000 mV.
      return 1000;
  }
}

// The member is told nothing of its instance, so each supply needs a function of its own.
template <size_t Row>
constexpr DRAM_VOLTAGE_PROTOCOL kSupply = {
    [](uint64_t* millivolts) { *millivolts = SupplyMillivolts(gVoltageSources[Row].question); }};

// Expands to one install call for each row, in table order, under the protocol that the row names.
template <size_t... Rows>
void InstallSupplies(std::index_sequence<Rows...>) {
  (InstallOnNewHandle(&kSupply<Rows>, gVoltageSources[Rows].protocol), ...);
}

EFI_STATUS GetCpuRecord(CPU_NAME_PROTOCOL*, size_t processor, const CPU_NAME_RECORD** record) {
  static constexpr CPU_NAME_RECORD kRecord = {{}, kProcessorName};
  // There is one record, for processor 0. The caller gets a pointer to constant data and must not
  // free it.
  if (processor != 0) return EFI_NOT_FOUND;
  *record = &kRecord;
  return EFI_SUCCESS;
}

EFI_STATUS QueryDimm(uint8_t slot, DIMM_INFO* info) {
  if (!HasDimm(slot)) return EFI_NOT_FOUND;
  *info = {u"Koru", kDimmMegabytes, MemoryMegahertz()};
  return EFI_SUCCESS;
}

}  // namespace

void InstallClockInfo() {
  // A base clock of 100 and a ratio of 36 give 3600, 10,000,000 and 36,000 in the first three
  // fields.
  const uint32_t base_clock = OperatingPoint().BaseClock;
  const uint32_t ratio = OperatingPoint().CoreRatio;
  static const CPU_CLOCK_INFO_PROTOCOL clocks = {base_clock * ratio, base_clock * 100'000, ratio * 1000,
                                                 MemoryMegahertz(), MemoryMegabytes()};
  InstallOnNewHandle(&clocks);
}

void InstallVoltageSources() { InstallSupplies(std::make_index_sequence<std::size(gVoltageSources)>()); }

void InstallCpuName() {
  static constexpr CPU_NAME_PROTOCOL kService = {GetCpuRecord};
  InstallOnNewHandle(&kService);
}

void InstallDimmInfo() {
  static constexpr DIMM_INFO_PROTOCOL kService = {QueryDimm};
  InstallOnNewHandle(&kService);
}

}  // namespace refboard
