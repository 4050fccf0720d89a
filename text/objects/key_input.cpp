#include "text/objects/key_input.h"

#include "platform/base/guards.h"
#include "platform/base/protocol.h"

namespace {

constexpr uint64_t kKeyboardSearchPeriod = kTimerSecond;

class KeySource {
 public:
  explicit operator bool() const { return key_codes_ || extended_; }

  // False when the time ran out first.
  bool Wait(uint64_t timeout) const {
    const ScopedEvent timer = ScopedEvent::Timer(TimerRelative, timeout);
    EFI_EVENT events[] = {key_codes_ ? key_codes_->WaitForKey : extended_->WaitForKeyEx, timer.get()};
    if (!timer) return true;
    size_t index = 0;
    if (CurrentTpl() == TPL_APPLICATION) return EFI_ERROR(gBS->WaitForEvent(2, events, &index)) || index == 0;
    while (gBS->CheckEvent(events[0]) == EFI_NOT_READY) {
      if (timer.IsSignaled()) return false;
    }
    return true;
  }

  // A record that only tells of a modifier counts as no key.
  EFI_STATUS Read(KEY_RECORD& key) const {
    const EFI_STATUS status = ReadRecord(key);
    return !EFI_ERROR(status) && key.IsStateOnly() ? EFI_NOT_READY : status;
  }

  EFI_STATUS ReadRecord(KEY_RECORD& key) const {
    if (key_codes_) return key_codes_->ReadKey(key_codes_, &key);
    EFI_KEY_DATA data{};
    const EFI_STATUS status = extended_->ReadKeyStrokeEx(extended_, &data);
    key = {data.Key.ScanCode, data.Key.UnicodeChar, data.KeyState.KeyShiftState, data.KeyState.KeyToggleState};
    // As with key codes, a printable character does not carry the shift that made it.
    if (key.UnicodeChar >= u' ') key.ShiftState &= ~(EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED);
    return status;
  }

 private:
  KEYCODE_INPUT_PROTOCOL* key_codes_ = HandleProtocol<KEYCODE_INPUT_PROTOCOL>(gST->ConsoleInHandle);
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* extended_ =
      HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
};

}  // namespace

EFI_STATUS ReadKeyWithTimeout(KEY_RECORD& key, uint64_t timeout) {
  const KeySource source;
  if (!source) return EFI_UNSUPPORTED;
  const EFI_STATUS status = source.Wait(timeout) ? source.Read(key) : EFI_NOT_READY;
  if (EFI_ERROR(status)) return status;
  KEY_RECORD unwanted;
  while (!EFI_ERROR(source.ReadRecord(unwanted))) continue;
  return status;
}

KEY_RECORD ReadNextKey() {
  for (;;) {
    const KeySource source;
    if (!source) continue;
    KEY_RECORD key{};
    if (!EFI_ERROR(source.Read(key))) return key;
    source.Wait(kKeyboardSearchPeriod);
  }
}

void ResetConsoleInput() {
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
}
