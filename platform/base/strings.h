// Character classes, conversions and number parsing for ASCII and UCS-2 texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/pool.h"

constexpr bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
constexpr bool IsUpperLetter(char32_t c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLowerLetter(char32_t c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsLetter(char32_t c) { return IsUpperLetter(c) || IsLowerLetter(c); }

template <typename Char>
constexpr Char ToUpper(Char c) {
  return IsLowerLetter(c) ? static_cast<Char>(c - 'a' + 'A') : c;
}

template <typename Char>
constexpr Char ToLower(Char c) {
  return IsUpperLetter(c) ? static_cast<Char>(c - 'A' + 'a') : c;
}

constexpr std::optional<uint8_t> HexDigitValue(char32_t c) {
  if (IsDigit(c)) return c - '0';
  if (ToUpper(c) >= 'A' && ToUpper(c) <= 'F') return ToUpper(c) - 'A' + 10;
  return std::nullopt;
}

std::u16string Widen(std::string_view text);
// Characters beyond ASCII become '?'.
std::string Narrow(std::u16string_view text);

// The text in a field of fixed size, which need not be terminated or aligned.
std::u16string Ucs2FieldText(ByteSpan field);
std::string AsciiFieldText(ByteSpan field);

bool EqualsIgnoringCase(std::string_view first, std::string_view second);
bool EqualsIgnoringCase(std::u16string_view first, std::u16string_view second);

// Nothing unless the whole text is digits of that base (up to 16) and the number fits.
std::optional<uint64_t> ParseUnsigned(std::string_view text, unsigned base = 10);
std::optional<uint64_t> ParseUnsigned(std::u16string_view text, unsigned base = 10);
