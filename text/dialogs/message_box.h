// The framed box with a title, a wrapped message, and a row of buttons or a progress bar.
#pragma once

#include <vector>

#include "text/objects/text_area.h"
#include "text/objects/text_popup.h"
#include "text/screen/screen_buffer.h"

struct TextMessageBox;
extern TextControlTable<TextMessageBox> TextMessageBoxMethods;

// Its control record's statement is a MessageTemplate. It reports the chosen button as a Choice.
struct TextMessageBox : TextControlClass<TextMessageBox, TextPopup, TextMessageBoxMethods> {
  // Initializes the box and gives it its buttons. Set the kind, the footer and the choices first.
  EFI_STATUS Open(const MessageTemplate& texts, uint8_t box_type);

  uint8_t Buttons() const { return type & kBoxButtonMask; }

  uint32_t kind = 0;  // chooses the colours
  std::optional<std::u16string> footer;
  std::vector<EFI_STRING_ID> choices;
  uint64_t percentage = 0;

  uint8_t type = kBoxNoButtons;
  uint8_t selected = 0;
  MessageTemplate message_template;
  SubtitleStatement statement;
  TextArea area;
  SavedScreen beneath;  // only over the graphical setup; elsewhere a closed box stays on the screen
};

void TextMessageBoxSetMessageBoxType(TextMessageBox& box, uint8_t type);

// The separator, and the buttons or the progress bar.
void DrawMessageBoxButtons(const TextMessageBox& box);

// The callback of a modal box; its context is the std::optional<uint8_t> that receives the choice.
void MessageBoxResultCallback(void* choice, TextObject& box, const TextReport* report);

uint8_t RunTextMessageBox(TextMessageBox& box);
