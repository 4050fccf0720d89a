#include <vector>

#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "refboard/console/console.h"

namespace refboard {
namespace {

EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* gKeyboard;
std::vector<KEYCODE_KEY_DATA> gWaitingKeys;

void TakeFromKeyboard() {
  EFI_KEY_DATA typed{};
  if (EFI_ERROR(gKeyboard->ReadKeyStrokeEx(gKeyboard, &typed))) return;
  KEYCODE_KEY_DATA key{typed.Key.ScanCode, typed.Key.UnicodeChar, typed.KeyState.KeyShiftState,
                       typed.KeyState.KeyToggleState};
  if (key.UnicodeChar >= ' ') key.ShiftState &= ~(EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED);
  InjectKey(key);
}

EFI_STATUS Reset(KEYCODE_INPUT_PROTOCOL*, bool extended_verification) {
  const ScopedTpl guard(TPL_NOTIFY);
  gWaitingKeys.clear();
  return gKeyboard->Reset(gKeyboard, extended_verification);
}

EFI_STATUS ReadKey(KEYCODE_INPUT_PROTOCOL*, KEYCODE_KEY_DATA* key) {
  if (!key) return EFI_INVALID_PARAMETER;
  if (gWaitingKeys.empty()) TakeFromKeyboard();
  const ScopedTpl guard(TPL_NOTIFY);
  if (gWaitingKeys.empty()) return EFI_NOT_READY;
  *key = gWaitingKeys.front();
  gWaitingKeys.erase(gWaitingKeys.begin());
  return EFI_SUCCESS;
}

// A key taken here stays ours until it is read: the keyboard's own event cannot be checked at this priority.
void OnWaitForKey(EFI_EVENT event, void*) {
  if (gWaitingKeys.empty()) TakeFromKeyboard();
  if (!gWaitingKeys.empty()) gBS->SignalEvent(event);
}

KEYCODE_INPUT_PROTOCOL gKeyCodeInput{Reset, ReadKey, nullptr};

}  // namespace

void InjectKey(const KEYCODE_KEY_DATA& key) {
  const ScopedTpl guard(TPL_NOTIFY);
  gWaitingKeys.push_back(key);
}

void InstallKeyCodeInput() {
  gKeyboard = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
  if (!gKeyboard) return;
  gKeyCodeInput.WaitForKey = ScopedEvent::Create(EVT_NOTIFY_WAIT, TPL_NOTIFY, OnWaitForKey).Release();
  InstallProtocol(gST->ConsoleInHandle, &gKeyCodeInput);
}

}  // namespace refboard
