// A popup that edits one text, plain or masked. Its control record is a string or password question, which gives the
// title and the greatest length.
#pragma once

#include "text/dialogs/secret_text.h"
#include "text/objects/text_popup.h"
#include "text/screen/screen_buffer.h"

struct TextEntryPopup;
extern TextControlTable<TextEntryPopup> TextEntryPopupMethods;

// Enter reports a Value whose bytes are `text`; Esc undoes the changes and reports a cancellation. The owner closes it.
struct TextEntryPopup : TextControlClass<TextEntryPopup, TextPopup, TextEntryPopupMethods> {
  // What the screen shows of the text.
  std::vector<std::u16string> VisibleLines(size_t columns) const;

  SecretText text;
  SecretText backup;  // from before the first change, which sets `editing`
  char16_t mask = 0;
  // Set by Draw.
  size_t lines_shown = 0;
  size_t cursor_column = 0;
  size_t cursor_row = 0;
  SavedScreen beneath;
};

// Before or after Initialize; the text is cut to the question's greatest length.
void TextEntryPopupSetText(TextEntryPopup& popup, std::u16string_view text);
void TextEntryPopupSetPasswordMode(TextEntryPopup& popup, bool masked);

// Runs the popup modally; false when it was cancelled.
bool RunTextEntryPopup(TextEntryPopup& popup);
