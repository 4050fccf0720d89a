#include "engine/power_on/hot_keys.h"

#include <utility>

#include "engine/boot/key_options.h"
#include "engine/engine_state.h"
#include "engine/hii/hii_strings.h"
#include "engine/hooks.h"
#include "engine/key_actions.h"
#include "engine/power_on/service.h"
#include "engine/power_on/video.h"
#include "engine/text_ui.h"
#include "engine/timer_event.h"
#include "platform/base/protocol.h"
#include "resources/strings.h"

EFI_EVENT gBootKeyTimer = nullptr;
BoardKeyHandler gBoardKeyHandlers[4] = {};

namespace {

bool boot_menu_announced = false;

EFI_STATUS ReadKey(KEYCODE_INPUT_PROTOCOL* keyboard, KEY_RECORD* key) {
  const EFI_STATUS status = keyboard->ReadKey(keyboard, key);
  return !EFI_ERROR(status) && key->IsStateOnly() ? EFI_NOT_READY : status;
}

// People hammer the key that they want; only the first of a burst counts.
void DropQueuedKeys(KEYCODE_INPUT_PROTOCOL* keyboard) {
  KEY_RECORD key{};
  while (!EFI_ERROR(ReadKey(keyboard, &key))) continue;
}

// "." is what the keypad's Del key types while Num Lock is on.
bool IsSetupKey(const KEY_RECORD& key) {
  return KeyMatches(key, SCAN_DELETE, 0) || KeyMatches(key, SCAN_F2, 0) || KeyMatches(key, SCAN_NULL, u'.');
}

const KEY_OPTION_ENTRY* FindKeyOption(const KEY_RECORD& key) {
  for (const KEY_OPTION_ENTRY& option : gKeyOptions) {
    if (KeyMatches(key, option.ScanCode, option.UnicodeChar, option.ShiftState)) return &option;
  }
  return nullptr;
}

void TurnQuietBootOff() {
  gQuietBoot = 0;
  TakeLogoOffScreen();
  CallHook(HOOK_QUIET_BOOT_OFF);
  InitTextPostScreen();
}

void ActOnKey(const KEY_RECORD& key) {
  if (IsSetupKey(key)) {
    gEnterSetupRequested = true;
  } else if (KeyMatches(key, SCAN_F8, 0)) {
    if (!std::exchange(boot_menu_announced, true)) ShowPostMessage(HiiText(Str::EnteringBootMenu).c_str());
    gPendingBootFlow = BOOT_FLOW_BOOT_MENU;
  } else if (const KEY_OPTION_ENTRY* option = FindKeyOption(key)) {
    gHotKeyBootOption = option->BootOption;
    gPendingBootFlow = BOOT_FLOW_HOT_KEY_BOOT;
  } else if (RunBoardKeyHandlers(&key)) {
    gPendingBootFlow = BOOT_FLOW_OEM_KEY;
  } else if (key.UnicodeChar == CHAR_TAB && key.ScanCode == SCAN_NULL && gQuietBoot) {
    TurnQuietBootOff();
  }
}

}  // namespace

EFI_STATUS PollPostHotKeys(void*, size_t) {
  auto* keyboard = HandleProtocol<KEYCODE_INPUT_PROTOCOL>(gST->ConsoleInHandle);
  if (!keyboard) return EFI_UNSUPPORTED;
  if (!gST->ConIn || gEnterSetupRequested || gPendingBootFlow != BOOT_FLOW_NORMAL) return EFI_SUCCESS;

  for (;;) {
    KEY_RECORD key{};
    if (const EFI_STATUS status = ReadKey(keyboard, &key); EFI_ERROR(status)) return status;
    DropQueuedKeys(keyboard);
    ActOnKey(key);
  }
}

bool RunBoardKeyHandlers(const KEY_RECORD* key) {
  for (const BoardKeyHandler handler : gBoardKeyHandlers) {
    if (!handler) break;
    BootFlowCallback callback = nullptr;
    if (!handler(key->UnicodeChar, key->ScanCode, key->ShiftState, &callback) || !callback) continue;
    FindBootFlowEntry(BOOT_FLOW_OEM_KEY)->Callback = callback;
    return true;
  }
  return false;
}

void CancelPostKeyTimer() {
  if (gBootKeyTimer) gBS->SetTimer(gBootKeyTimer, TimerCancel, 0);
  CloseTimerEvent(&gBootKeyTimer);
}
