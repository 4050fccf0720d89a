// The keyboard, behind simple text input, its extended form and the key-code protocol.
//
// Code that blocks for keys is driven by a script: keyboard.Type(u"abc").Then(check).Press(kEnter). Like a person, the
// script waits until the code has dealt with one key and keeps asking for another; so code that resets the console or
// throws queued keys away loses none of them.
#pragma once

#include <deque>
#include <functional>
#include <string_view>

#include "platform/uefi/key_code_input.h"

namespace fake {

constexpr KEY_RECORD Key(char16_t character, uint32_t shift = 0) {
  return {SCAN_NULL, character, EFI_SHIFT_STATE_VALID | shift, EFI_TOGGLE_STATE_VALID, 0, 0};
}
constexpr KEY_RECORD ScanKey(uint16_t scan_code, uint32_t shift = 0) {
  return {scan_code, 0, EFI_SHIFT_STATE_VALID | shift, EFI_TOGGLE_STATE_VALID, 0, 0};
}

inline constexpr KEY_RECORD kEnter = Key(CHAR_CARRIAGE_RETURN);
inline constexpr KEY_RECORD kTab = Key(CHAR_TAB);
inline constexpr KEY_RECORD kBackspace = Key(CHAR_BACKSPACE);
inline constexpr KEY_RECORD kEsc = ScanKey(SCAN_ESC);
inline constexpr KEY_RECORD kUp = ScanKey(SCAN_UP);
inline constexpr KEY_RECORD kDown = ScanKey(SCAN_DOWN);
inline constexpr KEY_RECORD kLeft = ScanKey(SCAN_LEFT);
inline constexpr KEY_RECORD kRight = ScanKey(SCAN_RIGHT);
inline constexpr KEY_RECORD kCapsLock{
    0, 0, EFI_SHIFT_STATE_VALID, EFI_TOGGLE_STATE_VALID | EFI_KEY_STATE_EXPOSED, kEfiKeyCapsLock, 0};

class Keyboard {
 public:
  // Installs the protocols and sets the system table's ConIn.
  void Connect();

  // Typed already: the next read gets it, a reset drops it.
  Keyboard& Queue(const KEY_RECORD& key);
  size_t Queued() const { return queue_.size(); }

  Keyboard& Press(const KEY_RECORD& key, size_t times = 1);
  Keyboard& Type(std::u16string_view text);
  // Runs inside the code's next idle poll: look at the screen, move the pointer, end a loop.
  Keyboard& Then(std::function<void()> action);
  Keyboard& Wait(uint64_t time);
  Keyboard& Until(std::function<bool()> condition);
  bool ScriptDone() const { return script_.empty() && queue_.empty(); }
  void Clear();

  // After this many polls without a key or a step of the script, the code counts as Outcome::Waiting.
  size_t patience = 20000;
  size_t resets = 0;

 private:
  bool Poll();
  EFI_STATUS Read(KEY_RECORD* key);
  EFI_STATUS Reset();

  EFI_SIMPLE_TEXT_INPUT_PROTOCOL simple_{};
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL extended_{};
  KEYCODE_INPUT_PROTOCOL key_code_{};
  std::deque<KEY_RECORD> queue_;
  std::deque<std::function<bool()>> script_;  // a step is repeated until it returns true
  size_t idle_polls_ = 0;
};

}  // namespace fake
