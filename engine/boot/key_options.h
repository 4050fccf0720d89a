// Key#### variables, which bind a key at power-on to a Boot#### option.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/uefi/types.h"

struct KEY_OPTION_ENTRY {
  // With several keys in the variable, the OR of them all.
  uint16_t ScanCode = 0;
  char16_t UnicodeChar = 0;
  uint32_t ShiftState = 0;
  uint16_t BootOption = 0;
  uint32_t BootOptionCrc = 0;
};

extern std::vector<KEY_OPTION_ENTRY> gKeyOptions;

std::optional<KEY_OPTION_ENTRY> ParseKeyOption(std::span<const uint8_t> variable);
// Ignores a binding whose Boot#### has changed since it was made.
void AddKeyOption(const std::u16string& name);
void RegisterKeyOptions();
