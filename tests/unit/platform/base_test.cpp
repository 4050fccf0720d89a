#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/byte_reader.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"
#include "platform/base/variable.h"
#include "tests/firmware/firmware.h"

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

// A service whose answer grows by `growths` blocks of four bytes, each time right after it said how many it needs.
TEST(ReadGrowing, TakesEachNewSizeAFewTimesAndKeepsRoomAfterIt) {
  fake::PowerOn();
  struct Case {
    size_t growths;
    EFI_STATUS status;
    size_t calls;
  };
  for (const Case& each : {Case{0, EFI_SUCCESS, 2}, Case{2, EFI_SUCCESS, 4}, Case{3, EFI_BUFFER_TOO_SMALL, 4}}) {
    size_t needed = 4, growths = each.growths, calls = 0;
    Buffer block;
    const EFI_STATUS status = ReadGrowing(
        block, 0,
        [&](size_t* size, void* bytes) {
          ++calls;
          if (std::exchange(*size, needed) < needed) {
            if (growths > 0) --growths, needed += 4;
            return EFI_BUFFER_TOO_SMALL;
          }
          std::memset(bytes, 0xAB, needed);
          return EFI_SUCCESS;
        },
        2);
    EXPECT_EQ(status, each.status) << each.growths;
    EXPECT_EQ(calls, each.calls) << each.growths;
    if (status != EFI_SUCCESS) continue;
    ASSERT_EQ(block.size(), needed);
    EXPECT_EQ(block[needed - 1], 0xAB);
    EXPECT_EQ(block.data()[needed] | block.data()[needed + 1], 0);
  }
}

TEST(GetVariableData, AVariableThatGrowsBeforeItIsReadIsReadWhole) {
  fake::Machine& machine = fake::PowerOn();
  const EFI_GUID vendor{0x6E0A1D57, 0, 0, {}};
  machine.variables.Set(u"Grows", vendor, fake::Bytes(4, 1));
  size_t reads = 0;
  machine.variables.read_status = [&](std::u16string_view) {
    if (++reads == 2) machine.variables.Set(u"Grows", vendor, fake::Bytes(12, 2));
    return EFI_SUCCESS;
  };
  const Buffer data = GetVariableData(u"Grows", vendor);
  EXPECT_EQ(fake::Bytes(data.begin(), data.end()), fake::Bytes(12, 2));
}
