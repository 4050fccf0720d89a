// The version line of the setup title, filled from the board's version record.
#pragma once

#include <string>

#include "platform/uefi/types.h"

// `line` comes in as a format with four number directives: major, minor, build and year.
EFI_STATUS GetBoardVersionString(std::u16string* line);
void RefreshVersionLineStrings();
