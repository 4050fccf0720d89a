// The password question of the text setup pages.
#pragma once

#include "text/dialogs/secret_text.h"
#include "text/objects/text_control.h"

struct TextPassword;
extern TextControlTable<TextPassword> TextPasswordMethods;

// It reports a new password as a Password: the text as typed, zero-filled to the question's width.
struct TextPassword : TextControlClass<TextPassword, TextControl, TextPasswordMethods> {
  uint8_t focused_foreground = 0;
  uint8_t focused_background = 0;
  SecretText text;  // the last one accepted
};

// Asks for the current password, the new one and its confirmation. A driver's callback may destroy the control.
EFI_STATUS EditPasswordQuestion(TextPassword& question);

bool CheckOldPassword(const CONTROL_INFO& control, std::u16string_view text);
