// Finds the variables with names such as Boot0001 and Key000A.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/collation.h"

struct NumberedVariable {
  std::u16string name;
  uint16_t number;
};

// Every name in the store once, whatever its vendor, in the store's order.
std::vector<std::u16string> ListVariableNames();

// The names that are `prefix` and four hexadecimal digits, in either case. Without the firmware's collation the letters
// are compared one by one, which for these names comes to the same, so that a board that lacks it still boots.
std::vector<NumberedVariable> MatchNumberedVariables(EFI_UNICODE_COLLATION_PROTOCOL* collation,
                                                     const std::vector<std::u16string>& names,
                                                     std::u16string_view prefix);
