// The modal dialog that asks for one line of text.
#pragma once

#include <cstddef>

#include "app/layout/layout_node.h"

inline NodePtr gTextInputPage;

// `text` has room for `max_length` characters and a terminator. It is shown, and stays as it is when the user cancels
// or the graphical setup does not run. A null package gives a general title and prompt; kOwnHiiHandle is the driver's
// own.
void ShowTextInputDialog(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID prompt, char16_t* text,
                         size_t max_length);
