/*
 * Formats a table of directives and parses a table of colour sequences, comparing each result with
 * a written-out expectation. The print cases are formatted while their table is built, so the loop
 * only narrows and compares. A separate case formats into a buffer too small for the text, and
 * checks both the returned count and the terminator.
 */
#include "engine/print.h"

#include <gtest/gtest.h>

#include "engine/color_sequence.h"
#include "platform/base/strings.h"
#include "platform/uefi/services.h"

namespace {

TEST(Print, Directives) {
  // Beside the error bit, bit 61 or bit 62 picks another table of names: the low number 2 prints
  // as EFI_NOT_AVAILABLE_YET with the one and EFI_DBE_BOF with the other.
  constexpr EFI_STATUS kPlatform = uint64_t{1} << 61, kOem = uint64_t{1} << 62;
  // The directive sets the width of a number: 0x1FFFFFFFF prints as -1 under %d but whole under
  // %lX. Missing arguments print as empty text or 0, and the unknown %5u prints its letter without
  // using up the 1.
  const std::pair<std::u16string, const char*> cases[] = {
      {SPrintUnbounded(u"%05x|%4X|%*d|%03d", 0x2A, 0x2A, 3, 7, -4), "0002a|  2A|  7|-04"},
      {SPrintUnbounded(u"%d %ld %x %lX", uint64_t{0x1FFFFFFFF}, int64_t{-5}, int8_t{-1}, uint64_t{0x1FFFFFFFF}),
       "-1 -5 ffffffff 1FFFFFFFF"},
      {SPrintUnbounded(u"%p", uint64_t{0xAB00000000}), "AB00000000"},
      {SPrintUnbounded(u"%9s|%9S|%a|%3c", u"wide", "narrow", "too", u'x'), "wide|narrow|too|x"},
      {SPrintUnbounded(u"%g", kGlobalVariableGuid), "8be4df61-93ca-11d2-aa0d-00e098032b8c"},
      {SPrintUnbounded(u"%G", &kGlobalVariableGuid), "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"},
      {SPrintUnbounded(u"%r %r", EFI_SUCCESS, EFI_WARN_BUFFER_TOO_SMALL), "EFI_SUCCESS EFI_WARN_BUFFER_TOO_SMALL"},
      {SPrintUnbounded(u"%r %r %r", kEfiErrorBit | 30, EFI_END_OF_FILE, kEfiErrorBit),
       "EFI_UNDEFINED_30 Status Code(1F) Status Code(0)"},
      {SPrintUnbounded(u"%r %r", kEfiErrorBit | kPlatform | 2, kEfiErrorBit | kOem | 2),
       "EFI_NOT_AVAILABLE_YET EFI_DBE_BOF"},
      {SPrintUnbounded(u"%r", kPlatform | 1), "EFI_WARN_INTERRUPT_SOURCE_QUIESCED"},
      {SPrintUnbounded(u"%5u%d 100%% %", 1), "u1 100% "},
      {SPrintUnbounded(u"#%s %s %d", 3), "#3  0"},
  };
  for (const auto& [printed, expected] : cases) EXPECT_EQ(Narrow(printed), expected);
}

TEST(Print, StopsTerminatedWhenTheBufferIsFull) {
  char16_t buffer[6];
  // Six elements hold five characters and the terminator, which the count leaves out.
  EXPECT_EQ(FormatString(buffer, u"%d", 123456), 5u);
  EXPECT_EQ(std::u16string(buffer), u"12345");
  EXPECT_EQ(FormatString(std::span(buffer, 1), u"%99999999999d", 1), 0u);
  EXPECT_EQ(buffer[0], 0);
}

TEST(ColorSequence, Fields) {
  constexpr int kNone = kColorUnchanged;
  const struct {
    std::u16string_view text;
    // The first number is the index of the closing m, or 0 for a refused sequence. Numbers go by
    // place, so 44 in second place is Foreground, yet a lone digit 7 there lands in Background.
    std::array<int, 4> end_and_fields;
  } cases[] = {
      {u"\x1B[1;37;44mtext", {9, 1, 37, 44}}, {u"\x1B[01;37;44m", {10, 1, 37, 44}},
      {u"\x1B[;44;m", {6, kNone, 44, kNone}}, {u"\x1B[1;7m", {5, 1, kNone, 7}},
      {u"\x1B[m", {2, kNone, kNone, kNone}},  {u"\x1B[001;37;44m", {0, kNone, kNone, kNone}},
      {u"\x1B[1;", {0, kNone, kNone, kNone}}, {u"a\x1B[1m", {0, kNone, kNone, kNone}},
  };
  for (const auto& [text, expected] : cases) {
    ColorSequence colors;
    const int end = ParseEscColorSequence(text, colors);
    EXPECT_EQ((std::array<int, 4>{end, colors.Intensity, colors.Foreground, colors.Background}), expected)
        << Narrow(text);
  }
}

}  // namespace
