// A prompt with a one-line field: the base of the numeric control.
#pragma once

#include "text/controls/page_control.h"

struct TextEdit;
extern TextControlTable<TextEdit> TextEditMethods;

struct TextEdit : TextControlClass<TextEdit, TextPageControl, TextEditMethods> {
  void UndoEdit();

  std::u16string text;
  std::u16string backup;  // from before the edit
  size_t max_characters = 0;
  char16_t mask = 0;
};
