#include "engine/text_strings.h"

#include <algorithm>

#include "platform/base/format.h"
#include "platform/base/strings.h"

PoolPtr<char16_t[]> StrDuplicate(const char16_t* text) { return text ? CopyToPool(text) : nullptr; }

PoolPtr<char[]> AsciiDuplicate(const char* text) {
  if (!text) return nullptr;
  Buffer copy = Buffer::CopyOf(ElementBytes(std::string_view(text, std::string_view(text).size() + 1)));
  return PoolPtr<char[]>(reinterpret_cast<char*>(copy.Release()));
}

std::u16string AsciiToUcsDuplicate(std::string_view text) { return Widen(text); }

std::string UcsToAsciiDuplicate(std::u16string_view text) { return {text.begin(), text.end()}; }

uint64_t StrToNumber(std::u16string_view text, unsigned base) {
  if (base == kSignedDecimal) return text.starts_with(u'-') ? -StrToNumber(text.substr(1), 10) : StrToNumber(text, 10);
  if (base != 10 && base != 16) return 0;
  uint64_t number = 0;
  for (char16_t character : text) {
    const auto digit = HexDigitValue(character);
    if (!digit || *digit >= base) break;
    number = number * base + *digit;
  }
  return number;
}

std::u16string FormatTwoDigits(uint32_t value) { return Format(u"%02u", value); }

std::u16string StrStripColorCodes(std::u16string_view text) {
  std::u16string plain;
  while (!text.empty()) {
    if (text.starts_with(u"\x1b[") || text.starts_with(u"\\x1b[")) {
      text.remove_prefix(std::min(text.find(u'm'), text.size() - 1) + 1);
    } else {
      plain += text.front();
      text.remove_prefix(1);
    }
  }
  return plain;
}

void StrToUpper(std::span<char16_t> text) { std::transform(text.begin(), text.end(), text.begin(), ToUpper<char16_t>); }
