// Setup data that passes the reader is bound to the board's real form packages, and every control is then used.
#include "engine/forms/conditions.h"
#include "engine/forms/dynamic_pages.h"
#include "engine/forms/ifr_access.h"
#include "engine/settings/defaults.h"
#include "engine/settings/variable_cache.h"
#include "engine/setup_data.h"
#include "refboard/forms/board_forms_driver.h"
#include "tests/firmware/firmware.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  [[maybe_unused]] static const bool board_fitted = (fake::PowerOn(), refboard::InstallBoardForms(), true);
  if (EFI_ERROR(IndexSetupData({data, size}))) return 0;

  if (!EFI_ERROR(BuildDynamicPages()) && !EFI_ERROR(InitDefaults()) && !EFI_ERROR(CacheBuild(&gOptimalCache))) {
    for (const auto& page : gPages) {
      for (const CONTROL_INFO* control : page->Controls) {
        CheckControlCondition(*control);
        GetControlConditionValue(*control);
        GetIfrOptionList(*control);
      }
    }
  }
  // A run that keeps memory makes libFuzzer look for a leak, which walks the board's whole heap.
  FreeCurrentCache();
  FreeNvramSnapshot();
  gOptimalCache = VARIABLE_CACHE();
  gFailsafeCache = VARIABLE_CACHE();
  FreeDynamicTables();
  FreeSetupData();
  fake::Firmware().variables.writes.clear();
  fake::Firmware().status_codes.log.clear();
  fake::Firmware().config_routing.extracted.clear();
  return 0;
}
