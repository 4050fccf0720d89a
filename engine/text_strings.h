// Copies, conversions and number parsing for UCS-2 texts.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/pool.h"

// Pool copies, for a text that another driver will free. Null for null, and when memory is short.
PoolPtr<char16_t[]> StrDuplicate(const char16_t* text);
PoolPtr<char[]> AsciiDuplicate(const char* text);

std::u16string AsciiToUcsDuplicate(std::string_view text);
// Keeps the low byte of each character.
std::string UcsToAsciiDuplicate(std::u16string_view text);

// The "base" with which StrToNumber reads a decimal number that may start with a minus sign.
inline constexpr unsigned kSignedDecimal = 32;

// Reads the leading digits in base 10, 16 or kSignedDecimal. Overflow wraps; any other base gives 0.
uint64_t StrToNumber(std::u16string_view text, unsigned base);

// 7 becomes "07".
std::u16string FormatTwoDigits(uint32_t value);

// Leaves out every colour sequence, whether it starts with ESC "[" or spells the ESC out as a backslash and "x1b".
std::u16string StrStripColorCodes(std::u16string_view text);

// Only a-z change.
void StrToUpper(std::span<char16_t> text);
