#include "refboard/tuning_service.h"

#include <algorithm>

#include "platform/base/protocol.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/setup_service.h"
#include "platform/uefi/tuning_service.h"

namespace refboard {
namespace {

constexpr uint8_t kRatedRatio = 36;
constexpr uint8_t kRatioStepsByCooler[] = {1, 3, 5, 1};
constexpr uint8_t kRatioStepsForMedia = 1;

// An option of the question "Memory Frequency", and its data rate.
struct MemorySpeed {
  uint8_t option;
  uint32_t rate;
};
constexpr uint32_t kRatedMemoryRate = 2133;
constexpr MemorySpeed kDailySpeed = {3, 2666};
constexpr MemorySpeed kMediaSpeed = {7, 3200};

BOARD_SETUP* CachedSetup() {
  const auto* service = LocateProtocol<KORU_SETUP_SERVICE_PROTOCOL>();
  void* buffer = nullptr;
  size_t size = 0;
  if (service) service->GetVariableBuffer(kSetupVariableName, &kSetupVariableGuid, &buffer, &size);
  return size >= sizeof(BOARD_SETUP) ? static_cast<BOARD_SETUP*>(buffer) : nullptr;
}

uint8_t TunedRatio(const BOARD_SETUP& setup) {
  return kRatedRatio + kRatioStepsByCooler[std::min<uint8_t>(setup.TuningCooler, kCoolerUnknown)] +
         (setup.TuningScenario == kScenarioMediaEditing ? kRatioStepsForMedia : 0);
}

MemorySpeed TunedMemory(const BOARD_SETUP& setup) {
  return setup.TuningScenario == kScenarioMediaEditing ? kMediaSpeed : kDailySpeed;
}

uint8_t EstimateGain(TunedPart part) {
  const BOARD_SETUP* setup = CachedSetup();
  if (!setup) return 0;
  const uint32_t percent = part == TunedPart::Cpu ? 100 * TunedRatio(*setup) / kRatedRatio
                                                  : 100 * TunedMemory(*setup).rate / kRatedMemoryRate;
  return static_cast<uint8_t>(percent - 100);
}

void Apply() {
  BOARD_SETUP* setup = CachedSetup();
  if (!setup) return;
  setup->CoreRatio = TunedRatio(*setup);
  setup->MemoryFrequency = TunedMemory(*setup).option;
}

}  // namespace

void InstallTuningService() {
  static constexpr TUNING_SERVICE_PROTOCOL kService = {EstimateGain, Apply};
  InstallOnNewHandle(&kService);
}

}  // namespace refboard
