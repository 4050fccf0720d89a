#include <gtest/gtest.h>

#include "platform/base/byte_reader.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"

TEST(Format, FollowsEachArgumentsOwnType) {
  const std::pair<std::string, std::string> cases[] = {
      {Format("%02d:%-3d|%4d|%04d", 7, 8, -9, -9), "07:8  |  -9|-009"},
      {Format("%d %d", UINT64_MAX, INT64_MIN), "18446744073709551615 -9223372036854775808"},
      {Format("%x %lX %u", int8_t{-1}, uint64_t{0xAB} << 32, int16_t{-1}), "ff AB00000000 65535"},
      {Format("%s %a %.2s %c%%", u"wide", std::string("narrow"), "cut", 'x'), "wide narrow cu x%"},
      {Format("%r %r", EFI_NOT_FOUND, kEfiErrorBit | 0x99), "EFI_NOT_FOUND Status Code(99)"},
      {Format("%g", kGlobalVariableGuid), "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"},
      {Format("%s %d [%s] [%s] %", 5, "text", static_cast<const char*>(nullptr)), "5 text [] [] "},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(ByteReader, AReadThatDoesNotFitLeavesTheCursor) {
  const uint8_t bytes[] = {1, 2, 'a', 0, 'b'};
  ByteReader reader(bytes);
  EXPECT_EQ(reader.U16BigEndian(), 0x0102);
  EXPECT_FALSE(reader.U32());
  EXPECT_FALSE(reader.Skip(SIZE_MAX));
  EXPECT_FALSE(reader.Ucs2Text());
  EXPECT_EQ(reader.AsciiText(), "a");
  EXPECT_FALSE(reader.AsciiText());
  EXPECT_EQ(reader.Unsigned(1), 'b');
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_FALSE(ReadAt<uint16_t>(bytes, 4));
}

TEST(ParseUnsigned, RefusesWhatIsNotWhollyANumberThatFits) {
  EXPECT_EQ(ParseUnsigned("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(ParseUnsigned(u"fF", 16), 255u);
  for (const char* text : {"", "18446744073709551616", "1a", "-1", " 1"}) EXPECT_FALSE(ParseUnsigned(text)) << text;
}
