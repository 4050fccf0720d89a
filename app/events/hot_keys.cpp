/*
 * Maps the function keys to their handlers and runs them. DispatchSetupHotKey compares a key with
 * the rows of the table and, before a handler runs, has the focused control commit what was typed,
 * so that a save or a page change does not miss a half-finished entry.
 */
#include "app/events/hot_keys.h"

#include "app/advanced/header_buttons.h"
#include "app/dialogs/message_box.h"
#include "app/favorites/favorites.h"
#include "app/features.h"
#include "app/front/front_page.h"
#include "engine/key_actions.h"
#include "gui/controls/control.h"
#include "gui/input_dispatcher.h"

namespace {

constexpr SetupHotKey kHotKeys[] = {
    {SCAN_F3, OnFavoritesHotKey},
    {SCAN_F7, OnModeSwitchHotKey},
    {SCAN_F8, OnBootMenuHotKey},
    {SCAN_F12, OnScreenCaptureHotKey},
    {SCAN_F6, OnFanTuningHotKey},
    {SCAN_F10, OnSaveHotKey},
    {SCAN_F2, OnPreviousValuesHotKey, true},
    {SCAN_F5, OnOptimizedDefaultsHotKey, true},
    {SCAN_F1, OnHelpHotKey, true},
    {SCAN_ESC, OnEscHotKey},
    {SCAN_F11, OnTuningWizardHotKey},
};

bool CommitTypedValue() {
  CView* focused = CInputDispatcher::Instance().GetFocusChain().GetFocusedView();
  CControl* control = focused ? CControl::Of(focused) : nullptr;
  // No focused control counts as success. A control that cannot commit returns false, which holds
  // the handler back.
  return !control || control->CommitIfAutomatic();
}

}  // namespace

constinit const std::span<const SetupHotKey> SetupHotKeyTable = kHotKeys;

void DispatchSetupHotKey(const KEY_RECORD& key) {
  for (const SetupHotKey& row : SetupHotKeyTable) {
    // The key must carry no character, so a printable key is not taken for a function key.
    if (key.ScanCode == row.scan_code && !key.UnicodeChar && KeyShiftStateMatches(key.ShiftState, row.shift_state)) {
      if (CommitTypedValue()) row.handler();
    }
  }
}
