// The engine's colour settings by name. Backgrounds lie in the high nibble.
#pragma once

#include <bit>

#include "engine/hook_invokers.h"

struct TextColors {
  uint8_t Background;
  uint8_t Foreground;
  uint8_t TabBackground;
  uint8_t TabForeground;
  uint8_t FocusedBackground;
  uint8_t FocusedForeground;
  uint8_t ItemBackground;
  uint8_t ItemForeground;
  uint8_t EditBackground;
  uint8_t FocusedPrompt;
  uint8_t Prompt;
  uint8_t FocusedEditBackground;
  uint8_t FocusedEditForeground;
  uint8_t PopupForeground;
  uint8_t PopupBackground;
};

inline TextColors GetTextColors() { return std::bit_cast<TextColors>(HookGetColors()); }
