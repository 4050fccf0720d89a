// The width of an HII string in text columns; 0 for a string that does not exist.
#pragma once

#include <cstddef>

#include "platform/uefi/types.h"

size_t GetStringColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id);
// Of the widest of the lines that CR LF separates.
size_t GetStringMaxLineColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id);
