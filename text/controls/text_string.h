// A string question, edited in a popup.
#pragma once

#include "text/controls/page_control.h"

struct TextString;
extern TextControlTable<TextString> TextStringMethods;

struct TextString : TextControlClass<TextString, TextPageControl, TextStringMethods> {
  std::u16string StoredText() const;
};
