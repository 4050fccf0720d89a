#include "platform/base/strings.h"

#include <algorithm>

#include "platform/base/byte_reader.h"

namespace {

template <typename Char>
std::basic_string<Char> FieldText(ByteSpan field) {
  std::basic_string<Char> text;
  ByteReader reader(field);
  while (const Char character = reader.Read<Char>().value_or(0)) text += character;
  return text;
}

template <typename View>
bool SameLetters(View first, View second) {
  return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                    [](auto a, auto b) { return ToUpper(a) == ToUpper(b); });
}

template <typename View>
std::optional<uint64_t> ParseDigits(View text, unsigned base) {
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const auto character : text) {
    const auto digit = HexDigitValue(character);
    if (!digit || *digit >= base || value > (UINT64_MAX - *digit) / base) return std::nullopt;
    value = value * base + *digit;
  }
  return value;
}

}  // namespace

std::u16string Widen(std::string_view text) {
  std::u16string wide;
  for (const char character : text) wide += static_cast<uint8_t>(character);
  return wide;
}

std::string Narrow(std::u16string_view text) {
  std::string narrow;
  for (const char16_t character : text) narrow += character < 0x80 ? static_cast<char>(character) : '?';
  return narrow;
}

std::u16string Ucs2FieldText(ByteSpan field) { return FieldText<char16_t>(field); }

std::string AsciiFieldText(ByteSpan field) { return FieldText<char>(field); }

bool EqualsIgnoringCase(std::string_view first, std::string_view second) { return SameLetters(first, second); }

bool EqualsIgnoringCase(std::u16string_view first, std::u16string_view second) { return SameLetters(first, second); }

std::optional<uint64_t> ParseUnsigned(std::string_view text, unsigned base) { return ParseDigits(text, base); }

std::optional<uint64_t> ParseUnsigned(std::u16string_view text, unsigned base) { return ParseDigits(text, base); }
