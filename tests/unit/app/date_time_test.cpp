/*
 * Tests the date and time page against a fake clock, keyboard and pointer. Building the fixture
 * enters setup and clicks the clock in its frame, so a test body begins on the open page. Input
 * goes to the focused field; results are read from the screen's texts and from the fake clock.
 */
#include "app/advanced/frame.h"
#include "app/dialogs/date_time_page.h"
#include "app/layout/layout_tree.h"
#include "app/layout/pages.h"
#include "tests/support/setup_test.h"

namespace {

struct DateTime : SetupTest {
  DateTime() {
    EnterSetup();
    Open();
  }

  void Open() { ClickAt(CentreOf(*FindLayoutNodeByStyleId(gAdvancedFrame, frame_style::kClock))); }

  // Month, day, year, hour, minute and second.
  static std::u16string Fields() {
    std::u16string fields;
    for (const std::u16string& text : Texts()) {
      // Labels and buttons drop out because they don't start with a digit.
      if (text[0] >= u'0' && text[0] <= u'9') fields += (fields.empty() ? u"" : u" ") + text;
    }
    return fields;
  }
};

TEST_F(DateTime, TheFieldsFollowTheClockUntilTheUserTypes) {
  machine.rtc.Set({2024, 12, 31, 23, 59, 59, 0, 0, 0, 0, 0});
  Wait(2100);
  EXPECT_TRUE(Fields().starts_with(u"1 1 2025 0 0 "));
  // Cuts off the one-character month; the seconds stay in, so a clock still running would fail the
  // last check.
  const std::u16string others = Fields().substr(1);
  Type(u"7");
  Wait(2100);
  EXPECT_EQ(Fields(), u"7" + others);
}

TEST_F(DateTime, SaveTakesTheFieldThatIsStillBeingTypedAndTheHeaderShowsIt) {
  Type(u"2");
  Press(fake::kRight);
  Type(u"29");
  Press(fake::kDown);
  Type(u"8");
  Click(u"Save");
  const EFI_TIME now = machine.rtc.Now();
  EXPECT_EQ(std::tuple(now.Year, now.Month, now.Day, now.Hour), std::tuple(2024, 2, 29, 8));
  Wait(1100);
  EXPECT_TRUE(Shows(u"02/29/2024"));
}

TEST_F(DateTime, TheDayFollowsMonthAndYearAndARejectedNumberComesBackToItsField) {
  Press(fake::kRight);
  Type(u"31\r");
  Press(fake::kLeft);
  // March allows 31, but February 2024 pulls the day to 29; below, 2097 is no leap year and pulls
  // it to 28.
  Type(u"2\r");
  EXPECT_TRUE(Fields().starts_with(u"2 29 2024"));
  Press(fake::kLeft);
  Type(u"2999\r");
  EXPECT_TRUE(Fields().starts_with(u"2 28 2097"));

  Press(fake::kLeft);
  Type(u"29");
  Click(u"Save");
  EXPECT_TRUE(Shows(u"Invalid Input Range"));
  Press(fake::kEnter);
  EXPECT_EQ(gShownPage, gDateTimePage);
  EXPECT_EQ(Focused(), u"28");
  EXPECT_EQ(machine.rtc.Now().Month, 3);
}

TEST_F(DateTime, CancelAndEscLeaveTheClockAlone) {
  // Enter commits to the field, not to the clock.
  Type(u"9\r");
  Press(fake::kTab, 2);
  Press(fake::kRight);
  EXPECT_EQ(Focused(), u"Cancel");
  Press(fake::kEnter);
  EXPECT_EQ(gShownPage, gAdvancedFrame);

  Open();
  EXPECT_TRUE(Fields().starts_with(u"3 15 2024"));
  Type(u"99");
  Press(fake::kEsc);
  EXPECT_EQ(gShownPage, gAdvancedFrame);
  EXPECT_EQ(machine.rtc.Now().Month, 3);
}

}  // namespace
