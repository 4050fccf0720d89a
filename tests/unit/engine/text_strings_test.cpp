/*
 * Checks number parsing and colour stripping on tables of inputs and results, and the clean-up of
 * a timer event that cannot be armed, which needs the fake machine.
 */
#include "engine/text_strings.h"

#include <gtest/gtest.h>

#include "engine/timer_event.h"
#include "tests/firmware/firmware.h"

namespace {

TEST(TextStrings, ReadsLeadingDigits) {
  // Parsing stops at the first character that is no digit of the base: "1aFg" in base 16 ends at g
  // and gives 0x1AF. A minus sign counts only for kSignedDecimal, so base 10 makes 0 of "-12".
  // Base 8 gives 0 although 1 and 2 are octal digits.
  const std::tuple<std::u16string, unsigned, int64_t> cases[] = {{u"-12", kSignedDecimal, -12},
                                                                 {u"12a", kSignedDecimal, 12},
                                                                 {u"-12", 10, 0},
                                                                 {u"12a", 10, 12},
                                                                 {u"1aFg", 16, 0x1AF},
                                                                 {u"12", 8, 0},
                                                                 {u"", 10, 0}};
  for (const auto& [text, base, number] : cases)
    EXPECT_EQ(int64_t(StrToNumber(text, base)), number) << fake::Utf8(text);
}

TEST(TextStrings, StripsColourSequencesEvenWhenTheyNeverEnd) {
  // The first input spells the escape out as a backslash and x1b, and is stripped as well. An
  // unfinished sequence is removed up to the end of the text. An escape without a bracket right
  // after it stays.
  const std::pair<std::u16string, std::u16string> cases[] = {{u"\\x1b[;44;mtext", u"text"},
                                                             {u"a\x1b[1;;m\x1b[;31;mm\x1b[;;m", u"am"},
                                                             {u"a\x1b[1;3", u"a"},
                                                             {u"a\x1b"
                                                              "b[m",
                                                              u"a\x1b"
                                                              "b[m"}};
  for (const auto& [text, plain] : cases) EXPECT_EQ(StrStripColorCodes(text), plain);
}

TEST(TimerEvent, ATimerThatCannotBeArmedIsClosedAgain) {
  fake::Machine& machine = fake::PowerOn({.keyboard = false});
  // Creating the event still works and only arming fails, so there is an event to close.
  machine.events.set_timer_status = EFI_DEVICE_ERROR;
  EFI_EVENT event = nullptr;
  EXPECT_EQ(CreateTimerEvent(&event, nullptr, nullptr, TimerRelative, kTimerSecond), EFI_DEVICE_ERROR);
  EXPECT_EQ(event, nullptr);
  EXPECT_EQ(machine.events.OpenEvents(), 0u);
}

}  // namespace
