#include "engine/power_on/video.h"
#include "platform/base/format.h"
#include "platform/pictures/bmp.h"
#include "tests/unit/text/text_test.h"
#include "text/screen/post_messages.h"

namespace {

using testing::ElementsAre;

struct PostScreen : TextTest {
  PostScreen() { gPostMessageArea = {.bottom = 24, .right = 80}; }

  void WriteLines(int first, int last) {
    for (int i = first; i <= last; ++i) WritePostMessage(Format(u"line %d", i), true);
  }

  void AddLogo(size_t width, size_t height) {
    machine.graphics.Clear(0xFFFFFF);
    const Buffer bmp = EncodeBmp(ReadScreenArea({0, 0, width, height}), BmpDepth::Bits24);
    machine.MainVolume().AddSection(Guid("63819805-67BB-46EF-AA8D-1524A19A01E4"), EFI_SECTION_RAW, bmp);
  }
};

TEST_F(PostScreen, EarlyMessagesAppearBelowTheLogoAndLaterOnesScrollPastIt) {
  AddLogo(100, 39);
  WriteLines(1, 2);
  EXPECT_FALSE(console.Shows(u"line"));
  InitTextPostScreen();
  EXPECT_EQ(gPostState, POST_STATE_TEXT_POST);
  EXPECT_EQ(machine.graphics.DrawnArea(), (fake::Graphics::Rectangle{112, 89, 100, 39}));
  EXPECT_EQ(console.Row(3), "line 1");

  console.writes.clear();
  WriteLines(3, 32);
  // A message cut in two scrolls the area rather than land below its bottom row.
  WritePostMessage(std::u16string(80, u'a') + u"rest", true);
  EXPECT_EQ(console.Row(3), "line 13");
  EXPECT_EQ(console.Row(23), std::string(80, 'a'));
  EXPECT_EQ(console.Row(24), "rest");
  for (const auto& write : console.writes) ASSERT_TRUE(write.at.row >= 3 && write.at.row <= 24);
}

TEST_F(PostScreen, TheOldestEarlyMessagesMakeRoomForALogoOnASmallDisplay) {
  machine.graphics.SetModes({{640, 480}});
  AddLogo(10, 190);
  WriteLines(1, 25);
  InitTextPostScreen();
  EXPECT_EQ(machine.graphics.DrawnArea(), (fake::Graphics::Rectangle{0, 0, 10, 190}));
  EXPECT_EQ(Picture().size(), 21u);
  EXPECT_EQ(console.Row(10), "line 5");
  EXPECT_EQ(console.Row(30), "line 25");
}

TEST_F(PostScreen, LineEndsAndCursorMode) {
  InitTextPostScreen();
  WritePostMessage(u"one\r\n", true);
  WritePostMessage(u"Memory: 10%", false);
  WritePostMessage(u"\rMemory: 100%", false);
  WritePostMessage(u" done\nnext", false);
  EXPECT_THAT((std::vector{console.Row(0), console.Row(1), console.Row(2), console.Row(3)}),
              ElementsAre("one", "", "Memory: 100% done", "next"));
}

TEST_F(PostScreen, ANarrowConsoleKeepsEarlyMessagesAndScrollsAtItsLastRow) {
  WriteLines(1, 3);
  console.SetModes({{80, 24}});
  FitTextScreenToConsole();
  InitTextPostScreen();
  EXPECT_THAT(Picture(), ElementsAre("line 1", "line 2", "line 3"));
  WriteLines(4, 24);
  WritePostMessage(u"a\nb", false);
  EXPECT_THAT((std::vector{console.Row(0), console.Row(22), console.Row(23)}), ElementsAre("line 3", "a", "b"));
}

TEST_F(PostScreen, WhileBootingItOnlyClearsTheConsole) {
  AddLogo(10, 10);
  WriteLines(1, 1);
  gPostState = POST_STATE_BOOT;
  InitTextPostScreen();
  EXPECT_EQ(gPostState, POST_STATE_BOOT);
  EXPECT_EQ(machine.graphics.DrawnArea().width, 0u);
  EXPECT_FALSE(console.Shows(u"line"));
}

}  // namespace
