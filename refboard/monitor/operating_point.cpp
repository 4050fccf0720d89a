/*
 * Turns the stored setup into the values that the simulated machine reports. The variable is read
 * and resolved at the first use and then kept, so settings saved later do not alter the running
 * figures. The memory functions build on that result and on the option that names the filled
 * slots.
 */
#include "refboard/monitor/operating_point.h"

#include "platform/base/variable.h"
#include "refboard/options.h"

namespace refboard {
namespace {

// By the options of the question; the first is "Auto".
constexpr uint16_t kMemoryRates[] = {2666, 2133, 2400, 2666, 2800, 2933, 3000, 3200, 3333, 3466, 3600, 3800, 4000};

constexpr uint8_t kTunerAuto = 0;
constexpr uint8_t kVoltageOffsetMode = 1;
constexpr uint16_t kNominalCoreVoltage = 1200;

// Zero stands for "Auto" in the settings passed here.
uint16_t OrAuto(uint16_t chosen, uint16_t automatic) { return chosen ? chosen : automatic; }

BOARD_SETUP Resolve(BOARD_SETUP setup) {
  // With the tuner on automatic, a stored base clock is ignored.
  if (setup.OverclockTuner == kTunerAuto) setup.BaseClock = 100;
  // Must precede the "Auto" step below. The offset replaces a stored fixed voltage: an offset of
  // 50 gives 1250.
  if (setup.CoreVoltageMode == kVoltageOffsetMode) setup.CoreVoltage = kNominalCoreVoltage + setup.CoreVoltageOffset;
  // An index beyond the table falls back to "Auto", which lets MemoryMegahertz use it unchecked.
  if (setup.MemoryFrequency >= std::size(kMemoryRates)) setup.MemoryFrequency = 0;
  setup.CoreRatio = OrAuto(setup.CoreRatio, 36);
  setup.CoreVoltage = OrAuto(setup.CoreVoltage, kNominalCoreVoltage);
  setup.SocVoltage = OrAuto(setup.SocVoltage, 1025);
  setup.DramVoltage = OrAuto(setup.DramVoltage, 1200);
  setup.ChipsetVoltage = OrAuto(setup.ChipsetVoltage, 1050);
  setup.PllVoltage = OrAuto(setup.PllVoltage, 1800);

  setup.CasLatency = OrAuto(setup.CasLatency, 20);
  setup.RasToCasRead = OrAuto(setup.RasToCasRead, 19);
  setup.RasToCasWrite = OrAuto(setup.RasToCasWrite, 17);
  setup.RasPrecharge = OrAuto(setup.RasPrecharge, 18);
  setup.RasActive = OrAuto(setup.RasActive, 43);
  setup.RowCycle = OrAuto(setup.RowCycle, 61);
  setup.RowToRowShort = OrAuto(setup.RowToRowShort, 4);
  setup.RowToRowLong = OrAuto(setup.RowToRowLong, 7);
  setup.FourActivateWindow = OrAuto(setup.FourActivateWindow, 28);
  setup.WriteRecovery = OrAuto(setup.WriteRecovery, 22);
  setup.CasWriteLatency = OrAuto(setup.CasWriteLatency, 14);
  setup.RefreshCycle = OrAuto(setup.RefreshCycle, 467);
  setup.CommandRate = OrAuto(setup.CommandRate, 1);
  return setup;
}

}  // namespace

const BOARD_SETUP& OperatingPoint() {
  static const BOARD_SETUP point =
      Resolve(GetVariableAs<BOARD_SETUP>(kSetupVariableName, kSetupVariableGuid).value_or(BOARD_SETUP()));
  return point;
}

// The rates assume a base clock of 100 and scale with it: 3200 at 103 gives 3296.
uint32_t MemoryMegahertz() { return kMemoryRates[OperatingPoint().MemoryFrequency] * OperatingPoint().BaseClock / 100; }

bool HasDimm(uint8_t slot) {
  // The option counts from 1, so slot 0 is looked up as "1". With "dimms=1,3" slots 0 and 2 are
  // filled, which makes 16384 MB in total.
  return slot < kDimmSlots && (!Option("dimms") || OptionItem("dimms", std::string(1, '1' + slot)));
}

uint32_t MemoryMegabytes() {
  uint32_t total = 0;
  for (uint8_t slot = 0; slot < kDimmSlots; ++slot) total += HasDimm(slot) ? kDimmMegabytes : 0;
  return total;
}

}  // namespace refboard
