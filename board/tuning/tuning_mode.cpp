// The easy mode's tuning presets. Each stands for two settings of the overclocking store; the baseline tells a preset's
// change of them from the user's.
#include "app/system_info.h"
#include "board/service/setup_service.h"
#include "engine/settings/save.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/board_stores.h"

namespace {

constexpr size_t kPowerSavingByte = offsetof(OVERCLOCK_STORE, PowerSaving);
constexpr size_t kAutoTuningByte = offsetof(OVERCLOCK_STORE, AutoTuning);

// The two bytes are compared as a pair, so a change of either one counts as a change.
struct PresetSettings {
  uint8_t power_saving;
  uint8_t auto_tuning;

  bool operator==(const PresetSettings&) const = default;
};

// Indexed by the tuning mode. The assertion keeps kTuningManual just past the last row, so the
// manual mode has no settings to apply.
constexpr PresetSettings kPresets[] = {{1, 0}, {0, 0}, {0, 1}};
static_assert(std::size(kPresets) == kTuningManual);

// Empty until a snapshot succeeds or a preset is applied.
std::optional<PresetSettings> gBaseline;

// The store is another driver's and may be of any length.
uint8_t* OverclockStore() {
  const MutableByteSpan store = GetVariableBuffer(kOverclockStoreName, kOverclockStoreGuid);
  return store.size() > kPowerSavingByte ? store.data() : nullptr;
}

std::optional<PresetSettings> CurrentSettings() {
  const uint8_t* store = OverclockStore();
  if (!store) return std::nullopt;
  return PresetSettings{store[kPowerSavingByte], store[kAutoTuningByte]};
}

void ApplyTuningModeToOcmr(uint8_t mode) {
  uint8_t* store = OverclockStore();
  if (!store || mode >= std::size(kPresets)) return;
  // The baseline moves together with the store; otherwise the next check would take the preset's
  // own change for the user's. The manual mode returns above and leaves both alone.
  gBaseline = kPresets[mode];
  store[kPowerSavingByte] = gBaseline->power_saving;
  store[kAutoTuningByte] = gBaseline->auto_tuning;
}

}  // namespace

EFI_STATUS GetTuningMode(uint8_t& mode, uint8_t& count) {
  const BOARD_SETUP* setup = CachedBoardSetup();
  if (!setup) return EFI_NOT_FOUND;
  mode = setup->TuningMode;
  count = kTuningModeCount;
  return EFI_SUCCESS;
}

EFI_STATUS SetTuningMode(uint8_t mode) {
  BOARD_SETUP* setup = CachedBoardSetup();
  if (!setup) return EFI_NOT_FOUND;
  // Choosing the current mode again neither rewrites the store nor marks the settings as modified.
  if (setup->TuningMode == mode) return EFI_SUCCESS;
  setup->TuningMode = mode;
  ApplyTuningModeToOcmr(mode);
  gSettingsModified = true;
  return EFI_SUCCESS;
}

// Without a usable store this clears the baseline.
void SnapshotOcmrSettings() { gBaseline = CurrentSettings(); }

// The first call without a baseline merely takes one. With a baseline of {0, 1}, a store of {0, 0}
// switches to manual, although that pair is itself a preset: what counts is the difference from
// the baseline.
void CheckOcmrManualChange() {
  if (!gBaseline) return SnapshotOcmrSettings();
  BOARD_SETUP* setup = CachedBoardSetup();
  const auto settings = CurrentSettings();
  if (setup && settings && settings != gBaseline) setup->TuningMode = kTuningManual;
}
