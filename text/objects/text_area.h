// A word-wrapped text in a rectangle: the message of a message box, and the title, help and legend of a setup page.
#pragma once

#include "platform/uefi/ifr.h"
#include "text/objects/text_control.h"
#include "text/screen/drawing.h"

// The statement through which a text that is in no form reaches a text area.
#pragma pack(push, 1)
struct SubtitleStatement {
  EFI_IFR_OP_HEADER Header{EFI_IFR_SUBTITLE_OP, sizeof(SubtitleStatement)};
  EFI_STRING_ID Prompt = 0;
  EFI_STRING_ID Help = 0;
  uint8_t Flags = 0;
};
#pragma pack(pop)

struct TextArea;
extern TextControlTable<TextArea> TextAreaMethods;

struct TextArea : TextControlClass<TextArea, TextControl, TextAreaMethods> {
  Justification justification = Justification::Left;
  size_t lines_shown = 0;
  size_t scroll_offset = 0;
  uint8_t refresh_countdown = 0;
};

// EFI_INVALID_PARAMETER for a value that is no Justification.
EFI_STATUS TextAreaSetJustification(TextArea& area, uint8_t justification);
