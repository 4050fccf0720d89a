// Where the keys of the on-screen keyboard lie, and what they type.
#pragma once

#include <string>
#include <vector>

#include "platform/kit/geometry.h"
#include "platform/uefi/on_screen_keyboard.h"

namespace refboard {

struct ScreenKey {
  bool IsShift() const { return character == 0 && scan_code == 0; }

  Rect bounds;  // Within the keyboard.
  std::u16string label;
  char16_t character = 0;
  uint16_t scan_code = 0;
};

struct KeyLayout {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<ScreenKey> keys;  // In the same order whether shifted or not.
};

KeyLayout MakeKeyLayout(OskMode mode, bool shifted);

}  // namespace refboard
