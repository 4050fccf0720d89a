// The board's automatic tuning. Both members take their orders from TuningScenario and TuningCooler in setup's cached
// copy of "Setup".
#pragma once

#include "platform/uefi/types.h"

enum TuningScenario : uint8_t { kScenarioNone = 0, kScenarioDailyComputing = 1, kScenarioMediaEditing = 2 };
enum TuningCooler : uint8_t { kCoolerBox = 0, kCoolerTower = 1, kCoolerWater = 2, kCoolerUnknown = 3 };

enum class TunedPart : uint8_t { Cpu = 0, Memory = 1 };

struct TUNING_SERVICE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("B4FE32E9-2810-41E0-B443-1DFDAB14E0F0");

  // In percent.
  uint8_t (*EstimateGain)(TunedPart Part);
  // Changes cached settings; the caller saves them.
  void (*Apply)();
};
