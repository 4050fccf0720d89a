#include "gui/controls/value_text.h"

#include <algorithm>
#include <limits>

#include "platform/base/format.h"

namespace {

constexpr uint64_t kSignBit = uint64_t{1} << 63;

std::u16string Digits(uint64_t number, unsigned base) {
  std::u16string text;
  do {
    text += u"0123456789ABCDEF"[number % base];
    number /= base;
  } while (number != 0);
  std::reverse(text.begin(), text.end());
  return text;
}

std::optional<unsigned> DigitValue(char16_t character, unsigned base) {
  unsigned digit = base;
  if (character >= u'0' && character <= u'9') digit = character - u'0';
  if (character >= u'A' && character <= u'F') digit = character - u'A' + 10;
  if (character >= u'a' && character <= u'f') digit = character - u'a' + 10;
  return digit < base ? std::optional(digit) : std::nullopt;
}

// Consumes the digits at the start of `text`. Nothing when they overflow.
std::optional<uint64_t> TakeDigits(std::u16string_view& text, unsigned base) {
  uint64_t number = 0;
  for (; !text.empty(); text.remove_prefix(1)) {
    const auto digit = DigitValue(text.front(), base);
    if (!digit) break;
    if (number > (std::numeric_limits<uint64_t>::max() - *digit) / base) return std::nullopt;
    number = number * base + *digit;
  }
  return number;
}

std::optional<uint64_t> ParseDecimalText(std::u16string_view text, bool is_signed) {
  text.remove_prefix(std::min(text.find_first_not_of(u" \t"), text.size()));
  const bool negative = text.starts_with(u'-');
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);

  const auto magnitude = TakeDigits(text, 10);
  if (!magnitude) return std::nullopt;
  if (negative) return *magnitude <= (is_signed ? kSignBit : 0) ? std::optional(0 - *magnitude) : std::nullopt;
  return is_signed && *magnitude >= kSignBit ? std::nullopt : magnitude;
}

}  // namespace

std::optional<std::u16string> FormatValueText(const ValueData& value, ValueKind kind, DisplayMode mode) {
  switch (kind) {
    case ValueKind::Text:
    case ValueKind::Option:
    case ValueKind::Password:
    case ValueKind::StaticText:
      return value.Text();
    case ValueKind::Boolean:
      return value.Number(1) != 0 ? u"1" : u"0";
    case ValueKind::Date: {
      const EFI_TIME date = value.Time();
      return Format(u"%02d/%02d/%04d", date.Month, date.Day, date.Year);
    }
    case ValueKind::Time:
    case ValueKind::TimeWithoutSeconds:
      return FormatTimeValue(value, kind);
    default:
      return FormatTypedValue(value, kind, mode);
  }
}

std::optional<std::u16string> FormatTypedValue(const ValueData& value, ValueKind kind, DisplayMode mode) {
  const auto number = ReadTypedValue(value, kind);
  if (!number) return std::nullopt;
  switch (mode) {
    case DisplayMode::Signed:
      return IntToDecimalText(static_cast<int64_t>(*number));
    case DisplayMode::Unsigned:
      return IsSignedKind(kind) ? IntToDecimalText(static_cast<int64_t>(*number)) : Digits(*number, 10);
    case DisplayMode::Hex:
      return Digits(*number, 16);
  }
  return std::u16string();
}

std::optional<std::u16string> FormatTimeValue(const ValueData& value, ValueKind kind) {
  const EFI_TIME time = value.Time();
  if (kind == ValueKind::Time) return Format(u"%02d:%02d:%02d", time.Hour, time.Minute, time.Second);
  if (kind == ValueKind::TimeWithoutSeconds) return Format(u"%02d:%02d", time.Hour, time.Minute);
  return std::nullopt;
}

std::optional<uint64_t> ReadTypedValue(const ValueData& value, ValueKind kind) {
  const size_t width = IntegerWidth(kind);
  if (width == 0) return std::nullopt;
  const uint64_t number = value.Number(width);
  if (!IsSignedKind(kind)) return number;
  const uint64_t sign = uint64_t{1} << (8 * width - 1);
  return (number ^ sign) - sign;
}

std::u16string IntToDecimalText(int64_t value) {
  const auto bits = static_cast<uint64_t>(value);
  return value < 0 ? u'-' + Digits(0 - bits, 10) : Digits(bits, 10);
}

size_t CountValueDigits(const ValueData& value, DisplayMode mode, ValueKind kind) {
  if (ReadTypedValue(value, kind).value_or(0) == 0) return 0;
  return FormatTypedValue(value, kind, mode)->size();
}

ValueData ParseTypedValue(std::u16string_view text, ValueKind kind, DisplayMode mode) {
  if (kind == ValueKind::Text || kind == ValueKind::Option || kind == ValueKind::Password) {
    return ValueData::FromText(text);
  }
  if (!IsIntegerKind(kind)) return {};
  const bool decimal = mode == DisplayMode::Signed || mode == DisplayMode::Unsigned;
  const auto number = decimal ? ParseDecimalText(text, IsSignedKind(kind)) : ParseHexText(text);
  return number ? ValueData::FromNumber(*number) : ValueData();
}

std::optional<uint64_t> ParseHexText(std::u16string_view text) {
  const auto number = TakeDigits(text, 16);
  return text.empty() ? number : std::nullopt;
}
