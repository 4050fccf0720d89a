// The five panels of the internet update, of which one at a time lies over the flash page.
#pragma once

#include <string_view>

#include "platform/uefi/types.h"

// These three start afresh, so whatever was typed is gone.
void ShowConnectionTypes();
void ShowUpdateOffer(std::u16string_view file_name);
void ShowUpdateResult(EFI_STRING_ID title, EFI_STRING_ID text);

// Adds a line to the shown panel and paints it, ahead of a long wait.
void ShowUpdateBusy(EFI_STRING_ID text);
void CloseInternetUpdatePages();
