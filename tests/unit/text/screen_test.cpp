#include "tests/unit/text/text_test.h"
#include "text/screen/drawing.h"
#include "text/screen/screen_buffer.h"
#include "text/screen/text_metrics.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Write = fake::Console::Write;
using Lines = std::vector<std::u16string>;

struct Screen : TextTest {};

TEST_F(Screen, AFlushSendsOnlyWhatChanged) {
  DrawString(0, 3, std::u16string(80, u'a'), 0x1F);
  DrawString(80, 3, u"short", 0x2F);
  Flush();
  Flush();
  EXPECT_THAT(console.writes, IsEmpty());

  DrawString(40, 3, u"XY", kKeepAttribute);
  console.attribute_calls = 0;
  Flush();
  EXPECT_THAT(console.writes, ElementsAre(Write{{40, 3}, u"XY"}, Write{{80, 3}, u"short"}));
  EXPECT_EQ(console.attribute_calls, 2u);

  // An unchanged head or tail of up to ten cells goes along.
  DrawString(10, 3, u"H", kKeepAttribute);
  DrawString(70, 3, u"T", kKeepAttribute);
  console.position_calls = 0;
  Flush();
  ASSERT_EQ(console.writes.size(), 2u);
  EXPECT_EQ(console.writes[0].text.size(), 80u);
  EXPECT_EQ(console.position_calls, 2u);
}

// Random texts with wide glyphs over each other: whatever the flush leaves out, the console must end up right.
TEST_F(Screen, PartialFlushesLeaveTheSamePictureAsAWholeOne) {
  std::srand(7);
  for (int round = 0; round < 300; ++round) {
    std::u16string text;
    for (int i = std::rand() % 4; i >= 0; --i) text += u"ab日本"[std::rand() % 4];
    DrawString(std::rand() % 90, 1, text, kKeepAttribute);
    Flush();
    std::u16string expected;
    for (size_t cell = CellAt(0, 1); cell < CellAt(0, 2); cell += 1 + IsWideGlyph(expected.back())) {
      expected += CurrentScreen().characters[cell];
    }
    expected.erase(expected.find_last_not_of(u' ') + 1);
    ASSERT_EQ(console.Row(1), fake::Utf8(expected)) << "round " << round;
  }
}

TEST_F(Screen, TheLastCellIsNeverSentAndNothingIsDrawnBeyondIt) {
  for (const bool memory_is_short : {false, true}) {
    ClearTextScreen();
    DrawString(0, 0, u"top", kKeepAttribute);
    DrawString(95, 30, std::u16string(4000, u'x'), 0x1F);
    DrawChar(u'x', 5000);
    DrawBoxFrame(90, 31, 500, 500);
    if (memory_is_short) machine.memory.FailAfter(0);
    Flush();
    EXPECT_EQ(console.Row(0), "top") << "the console scrolled";
    EXPECT_EQ(console.Row(30), std::string(95, ' ') + "xxxx");
    EXPECT_EQ(gScreenDirtyTop, memory_is_short ? 0 : kNoDirtyRow);
  }
}

TEST_F(Screen, WhatWasWipedOffTheConsoleIsSentAgain) {
  const std::function<void()> wipes[] = {ClearTextScreen, ClearGraphicsScreen, SetTextModeForScreen,
                                         [] { RestoreTextScreen(SaveTextScreen()); }};
  for (const auto& wipe : wipes) {
    DrawString(5, 5, u"a box that is shown twice", 0x1F);
    Flush();
    console.writes.clear();
    wipe();
    DrawString(5, 5, u"a box that is shown twice", 0x1F);
    MarkScreenDirty();
    FlushScreenLines();
    EXPECT_THAT(console.writes, testing::Contains(Write{{5, 5}, u"a box that is shown twice"}));
  }
}

TEST_F(Screen, ColourSequencesChangeTheCallersAttribute) {
  const std::pair<std::u16string, uint8_t> cases[] = {{u"\x1b[1;37;44m", 0x1F}, {u"\x1b[;31;m", 0x2C},
                                                      {u"\x1b[0;;m", 0x26},     {u"\x1b[;;43m", 0x6E},
                                                      {u"\x1b[;99;99m", 0x08},  {u"\x1b[0;31;41m\x1b[;;m", 0x2E},
                                                      {u"\xFFF1", 0x2E}};
  for (const auto& [sequence, attribute] : cases) {
    DrawString(0, 0, u"a" + sequence + u"b", 0x2E);
    Flush();
    EXPECT_EQ(console.Row(0), "ab");
    EXPECT_EQ(console.At({1, 0}).attribute, attribute) << fake::Utf8(sequence).substr(1);
  }
}

TEST_F(Screen, AFillSparesTheLastRowAndColumnAndCutsAWideGlyphAtItsEdge) {
  DrawString(0, 0, u"日本", kKeepAttribute);
  Flush();
  DrawFillRect(3, 0, 1000, 1000, 0x40);
  Flush();
  EXPECT_EQ(console.Row(0), "日");
  EXPECT_EQ(console.At({98, 29}).attribute, 0x40);
  EXPECT_EQ(console.At({99, 29}).attribute, kLightGreyOnBlack);
  EXPECT_EQ(console.At({98, 30}).attribute, kLightGreyOnBlack);
}

TEST_F(Screen, WrapsInColumns) {
  const struct {
    std::u16string text;
    size_t width;
    Lines lines;
  } cases[] = {
      {u"abc def", 5, {u"abc", u"def"}},
      {u"abcdefgh", 5, {u"abcde", u"fgh"}},
      {u"a\r\n\nb\rc\n", 5, {u"a", u"", u"b", u"c"}},
      {u"日本語", 5, {u"日本", u"語"}},
      {u"日本", 1, {u"日", u"本"}},
      {u"", 5, {}},
      {u"\x1b[;31;mred\nstill\n\x1b[;;mplain", 20, {u"\x1b[;31;mred", u"\x1b[;31;mstill", u"\x1b[;;mplain"}},
      {u"\x1b[1111111111111m\nx\x1b[1", 40, {u"\x1b[1111111111111m", u"x\x1b[1"}},
  };
  for (const auto& [text, width, lines] : cases) EXPECT_EQ(StrWordWrap(text, width), lines) << fake::Utf8(text);
}

// A centred text too long for its columns ends at the right column: a colour sequence takes no room there, and a wide
// glyph does not reach past it.
TEST_F(Screen, AlignsBetweenTwoColumns) {
  DrawStringAligned(2, 10, 0, Justification::Centre, u"abc", kKeepAttribute);
  DrawStringAligned(2, 10, 1, Justification::Right, u"日本", kKeepAttribute);
  DrawStringAligned(2, 10, 2, Justification::Centre, u"\x1b[;31;m0123456789", kKeepAttribute);
  DrawStringAligned(2, 10, 3, Justification::Right, u"0123456789AB", kKeepAttribute);
  DrawWrappedString(2, 4, 3, 2, u"one\n\ntwo six", kKeepAttribute);
  Flush();
  EXPECT_THAT(Picture(), ElementsAre("  abc", "    日本", "01234567", "0123456789AB", "one", "two"));
}

TEST_F(Screen, FallsBackToEightyColumnsWithoutItsMode) {
  console.SetModes({{80, 25}, {128, 40}});
  EXPECT_EQ(SetTextModeForScreen(), EFI_SUCCESS);
  EXPECT_EQ(console.Columns(), 80u);
  EXPECT_EQ(std::pair(gScreenColumns, gScreenRows), std::pair(size_t{80}, size_t{24}));
}

}  // namespace
