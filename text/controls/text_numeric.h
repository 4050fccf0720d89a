// A numeric question: typed in its own base, or stepped with '+' and '-'.
#pragma once

#include "text/controls/text_edit.h"

struct TextNumeric;
extern TextControlTable<TextNumeric> TextNumericMethods;

struct TextNumeric : TextControlClass<TextNumeric, TextEdit, TextNumericMethods> {
  // Holds every signed and unsigned value with a step added, so that no comparison wraps.
  using Number = __int128;

  Number minimum = 0;
  Number maximum = 0;
  Number value = 0;
  uint64_t step = 0;
  unsigned base = 16;
  bool is_signed = false;
};
