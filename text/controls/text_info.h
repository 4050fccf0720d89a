// A text statement: a prompt and a second text in the value column. It never takes the focus.
#pragma once

#include "text/controls/page_control.h"

struct TextInfo;
extern TextControlTable<TextInfo> TextInfoMethods;

struct TextInfo : TextControlClass<TextInfo, TextPageControl, TextInfoMethods> {
  // A text that is not given stays as it is.
  void SetTexts(std::optional<std::u16string> prompt, std::optional<std::u16string> second);

  std::u16string prompt_text;
  std::u16string second_text;
};
