/*
 * Checks the conversion of stored values to text and of typed text back to values, along with the
 * digit count of a number and the weekday of a date. The two conversion tests run a table of cases
 * through one function each and print the index of a case that fails. What matters throughout is
 * which bytes a kind reads, and how a refusal differs from an empty or zero result.
 */
#include "gui/controls/value_text.h"

#include <gtest/gtest.h>

#include "platform/base/weekday.h"

namespace {

using enum DisplayMode;
using enum ValueKind;

// The width is the number of bytes stored, which may be more or fewer than the kind reads.
ValueData Number(uint64_t number, size_t width = 8) { return ValueData::FromNumber(number, width); }

TEST(ValueText, FormatsEveryKind) {
  const ValueData moment = ValueData::FromTime({2024, 3, 7, 9, 5, 0, 0, 0, 0, 0, 0});
  // Two UTF-16 characters and half of a third, without a terminator. The odd byte is dropped,
  // which leaves "ab".
  const uint8_t unterminated[] = {'a', 0, 'b', 0, 'c'};
  // Kinds read only their own low bytes: 0x12FF as U8 is FF, and 0x100 as Boolean is 0. No text at
  // all (nullopt, for Caption) differs from empty text (an unknown mode). Dates are not checked
  // for range, so all ones print as 255/255/65535.
  const struct {
    ValueData value;
    ValueKind kind;
    DisplayMode mode;
    std::optional<std::u16string> text;
  } cases[] = {
      {Number(0x12FF), U8, Hex, u"FF"},
      {Number(0xFF, 1), I8, Signed, u"-1"},
      {Number(0x8000, 2), I16, Signed, u"-32768"},
      {Number(0xFFFFFFFF, 4), U32, Signed, u"4294967295"},
      {Number(0), U64, Unsigned, u"0"},
      {Number(UINT64_MAX), U64, Unsigned, u"18446744073709551615"},
      {Number(uint64_t{1} << 63), I64, Signed, u"-9223372036854775808"},
      {Number(7, 1), U64, Unsigned, u"7"},
      {Number(7), U8, DisplayMode{0x30}, u""},
      {Number(2, 1), Boolean, Signed, u"1"},
      {Number(0x100), Boolean, Signed, u"0"},
      {moment, Date, Signed, u"03/07/2024"},
      {moment, Time, Signed, u"09:05:00"},
      {moment, TimeWithoutSeconds, Signed, u"09:05"},
      {Number(UINT64_MAX), Date, Signed, u"255/255/65535"},
      {ValueData::FromText(u"secret"), Password, Signed, u"secret"},
      {ValueData(unterminated), Text, Signed, u"ab"},
      {ValueData::FromText(u"x"), Caption, Signed, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatValueText(c.value, c.kind, c.mode), c.text) << &c - cases;
}

TEST(ValueText, ParsesIn64BitsAndRefusesWhatDoesNotFit) {
  // An empty value means refused, while empty text is zero. Decimal stops at a foreign letter, so
  // "1A" is 1, but hex refuses "1G". Only the 64-bit range counts, so 300 passes for U8. Seventeen
  // hex digits starting with 1 need 65 bits and are refused.
  const struct {
    std::u16string_view text;
    ValueKind kind;
    DisplayMode mode;
    ValueData value;
  } cases[] = {
      {u"1a", U8, Hex, Number(26)},
      {u"1A", U8, Signed, Number(1)},
      {u"G1", U8, Hex, {}},
      {u"1G", U8, Hex, {}},
      {u"", U8, Hex, Number(0)},
      {u"300", U8, Unsigned, Number(300)},
      {u"  -12", I8, Signed, Number(-12)},
      {u"4294967297", U32, Unsigned, Number(0x100000001)},
      {u"18446744073709551615", U64, Unsigned, Number(UINT64_MAX)},
      {u"18446744073709551616", U64, Unsigned, {}},
      {u"10000000000000001", U64, Hex, {}},
      {u"-9223372036854775808", I64, Signed, Number(uint64_t{1} << 63)},
      {u"9223372036854775808", I64, Signed, {}},
      {u"-1", U64, Unsigned, {}},
      {u"abc", Password, Signed, ValueData::FromText(u"abc")},
      {u"abc", StaticText, Signed, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseTypedValue(c.text, c.kind, c.mode), c.value) << &c - cases;
}

TEST(ValueText, CountsTheSignButNoDigitForZero) {
  // The minus and three digits make 4.
  EXPECT_EQ(CountValueDigits(Number(-120), Signed, I8), 4u);
  EXPECT_EQ(CountValueDigits(Number(0), Signed, I8), 0u);
  EXPECT_EQ(CountValueDigits(Number(0xFF), Hex, U8), 2u);
  EXPECT_EQ(CountValueDigits(Number(UINT64_MAX), Unsigned, U64), 20u);
}

TEST(Weekday, FollowsTheGregorianCalendar) {
  const auto weekday = [](uint16_t year, uint8_t month, uint8_t day) {
    return GetDayOfWeek({year, month, day, 0, 0, 0, 0, 0, 0, 0, 0});
  };
  // Sunday is 0, so this Saturday is 6.
  EXPECT_EQ(weekday(2000, 1, 1), 6u);
  EXPECT_EQ(weekday(2024, 2, 29), 4u);
  EXPECT_EQ(weekday(2026, 12, 20), 0u);
  // 2100 is no leap year. Counting a 29 February would give 2.
  EXPECT_EQ(weekday(2100, 3, 1), 1u);
}

}  // namespace
