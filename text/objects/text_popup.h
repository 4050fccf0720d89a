// A box in the middle of the screen: the base of the message box, the entry popup and the list popup.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "text/objects/text_control.h"

struct TextPopup;
extern TextControlTable<TextPopup> TextPopupMethods;

// Draw places the popup, and marks the rows that it covers dirty.
struct TextPopup : TextControlClass<TextPopup, TextControl, TextPopupMethods> {
  void UsePopupColors();

  std::optional<std::u16string> title;
  bool framed = false;
  // The plain layout has a shadow, and the title on its top line. The titled one adds a box for the title above the
  // popup's rectangle, and one for the message below it.
  bool titled_layout = false;
  std::optional<std::u16string> message;
};

template <class T>
EFI_STATUS TextPopupSetFocus(T& popup, bool focused) {
  popup.focused = focused;
  return EFI_SUCCESS;
}

// A title or a line of the message.
void TextPopupDrawLine(const TextPopup& popup, std::u16string_view text, size_t row);

// The lines of a popup's message. Only a line feed starts a new one, and an empty text is one line.
std::vector<std::u16string_view> MeasureTextLines(std::u16string_view text);
