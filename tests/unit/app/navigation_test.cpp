#include "app/advanced/form_navigation.h"
#include "app/advanced/frame.h"
#include "app/layout/layout_tree.h"
#include "app/layout/pages.h"
#include "engine/power_on/service.h"
#include "gui/containers/page_container.h"
#include "gui/screen.h"
#include "gui/view.h"
#include "platform/base/protocol.h"
#include "platform/uefi/board_stores.h"
#include "tests/support/setup_test.h"

namespace {

using testing::ElementsAre;

struct Navigation : SetupTest {
  static std::u16string SelectedTab() { return Texts(gLastSelectedTab->node->view).at(0); }
  static std::vector<std::u16string> FrameTexts(StyleId style) {
    return Texts(FindLayoutNodeByStyleId(gAdvancedFrame, style)->view);
  }
};

TEST_F(Navigation, TheSetupKeyOpensTheMainTab) {
  PowerOnWith(fake::ScanKey(SCAN_DELETE));
  Screenshot("main");
  EXPECT_THAT(FrameTexts(frame_style::kTabBar),
              ElementsAre(u"My Favorites", u"Main", u"Tuning", u"Advanced", u"Monitor", u"Boot", u"Tools", u"Exit"));
  EXPECT_EQ(SelectedTab(), u"Main");
  EXPECT_EQ(Focused(), u"System Language");
  EXPECT_THAT(FrameTexts(frame_style::kHelpLine), ElementsAre(u"Chooses the language of the setup program."));
}

TEST_F(Navigation, ArrowsAndClicksWalkTheTabsWhichSlideIn) {
  EnterSetup();
  Press(fake::kRight);
  EXPECT_FALSE(gPageAnimationIdle);
  EXPECT_GT(gCurrentFormPage->view->GetLeft(), 0);
  for (const std::u16string_view title : {u"Tuning", u"Advanced", u"Monitor", u"Boot", u"Tools", u"Exit"}) {
    Wait(450);
    EXPECT_EQ(SelectedTab(), title);
    EXPECT_EQ(gCurrentFormPage->view->GetLeft(), 0);
    EXPECT_FALSE(gPreviousFormPage->view->IsVisible());
    Screenshot(fake::Utf8(title));
    Press(fake::kRight);
  }
  Press(fake::kLeft);
  EXPECT_EQ(SelectedTab(), u"Exit");

  Click(u"Boot");
  EXPECT_EQ(Focused(), u"Fast Boot");
}

TEST_F(Navigation, PagesDoNotSlideWhenTheUserSwitchedThatOff) {
  EnterSetup();
  Change(Control(u"Page Animation"), 1);
  Press(fake::kRight);
  EXPECT_TRUE(gPageAnimationIdle);
  EXPECT_TRUE(Shows(u"Overclock Tuner"));
}

TEST_F(Navigation, ASubPageShowsItsPathKeepsItsTabAndLeadsBack) {
  EnterSetup();
  OpenPath({u"Advanced", u"USB Configuration", u"USB Ports"});
  EXPECT_TRUE(Shows(u"Advanced\\USB Configuration\\USB Ports"));

  Press(fake::kRight);
  Press(fake::kLeft);
  Wait(450);
  EXPECT_TRUE(Shows(u"USB Port 6"));

  Press(fake::kEsc);
  EXPECT_EQ(Focused(), u"USB Ports");
  Click(u"Advanced\\USB Configuration");
  EXPECT_EQ(Focused(), u"USB Configuration");
}

TEST_F(Navigation, ASeparatorTextIsALineOfItsOwn) {
  EnterSetup();
  OpenPath({u"Advanced", u"CPU Configuration"});
  const LayoutNode* separator = Row(u"Processor").next;
  ASSERT_TRUE(separator && separator->first_child);
  EXPECT_EQ(separator->first_child->widget_type, WidgetType::SeparatorLine);
  EXPECT_EQ(separator->first_child->next, nullptr);
  EXPECT_THAT(Texts(gCurrentFormPage->view), testing::Not(testing::Contains(u":--:")));
}

TEST_F(Navigation, TheFocusSkipsGreyedRowsAndStaysInViewOnALongPage) {
  EnterSetup();
  OpenPath({u"Advanced", u"Onboard Devices", u"Serial Port"});
  Press(fake::kDown);
  EXPECT_EQ(Focused(), u"Serial Port");

  OpenPath({u"Tuning", u"DRAM Timing Control"});
  for (const uint16_t key : {SCAN_END, SCAN_HOME, SCAN_PAGE_DOWN, SCAN_PAGE_UP}) {
    const std::u16string before = Focused();
    Press(fake::ScanKey(key));
    Wait(150);
    EXPECT_NE(Focused(), before) << key;
    EXPECT_TRUE(Shows(Focused())) << key;
  }
  ClickAt({400, 300}, MOUSE_WHEEL_DOWN);
  EXPECT_EQ(Focused(), u"CAS Latency (tCL)");
}

TEST_F(Navigation, TabGoesRoundTheFrameAndBackToTheRow) {
  EnterSetup();
  FocusRow(u"Security");
  std::vector<std::u16string> stops;
  for (int step = 0; step < 10 && (stops.empty() || stops.back() != u"Security"); ++step) {
    Press(fake::kTab);
    stops.push_back(Focused());
  }
  EXPECT_THAT(stops, testing::IsSupersetOf({u"Last Modified", u"Security"}));
  EXPECT_EQ(SelectedTab(), u"Main");
}

TEST_F(Navigation, TheFaqNoteFollowsThePointer) {
  EnterSetup();
  const uint32_t covered = machine.graphics.Pixel(705, 615);
  MoveTo(CentreOf(u"Search on FAQ"));
  Screenshot("faq");
  EXPECT_EQ(machine.graphics.Pixel(705, 615), 0xFFFFFF);
  constexpr StyleId kFaqNote = 30774;
  constexpr StyleId kFaqPicture = 30777;
  const auto note = std::ranges::find(LayoutRoots(), kFaqNote, &LayoutNode::style);
  ASSERT_NE(note, LayoutRoots().end());
  const CView& picture = *FindLayoutNodeByStyleId(*note, kFaqPicture)->view;
  EXPECT_EQ((Point{picture.GetLeft(), picture.GetTop()}), (Point{ScaleX(10), ScaleY(10)}));
  MoveTo({100, 750});
  EXPECT_EQ(machine.graphics.Pixel(705, 615), covered);
}

TEST_F(Navigation, SetupCanBeEnteredAgainAndGivesTheDialogServicesBack) {
  StartBoardOnce();
  const auto text_message_box = gEngineService.ShowMessageBox;
  for (int run = 0; run < 3; ++run) {
    EnterSetup();
    EXPECT_NE(gEngineService.ShowMessageBox, text_message_box);
    OpenPath({u"Advanced", u"CPU Configuration"});
    LeaveSetup();
    ASSERT_EQ(outcome, fake::Outcome::Returned);
    EXPECT_EQ(gEngineService.ShowMessageBox, text_message_box);
    EXPECT_EQ(machine.graphics.DrawnArea().width, 0);
  }
}

// The integrator's variable can take the logo out of the corner of both main screens; it is read on entry.
TEST_F(Navigation, TheBoardCanLeaveOutTheLogo) {
  StartBoardOnce();
  // Without the logo the corner is plain panel.
  const auto corner_is_plain = [this] {
    const uint32_t panel = machine.graphics.Pixel(21, 8);
    for (size_t y = 8; y < 36; ++y) {
      for (size_t x = 21; x < 49; ++x) {
        if (machine.graphics.Pixel(x, y) != panel) return false;
      }
    }
    return true;
  };
  for (const uint8_t hidden : {0, 1}) {
    machine.variables.SetValue(kBoardItemControlName, kBoardItemControlGuid, BOARD_ITEM_CONTROL{.HideLogo = hidden});
    EnterSetup();
    ASSERT_EQ(gShownPage, gAdvancedFrame);
    EXPECT_EQ(corner_is_plain(), hidden != 0) << "advanced mode";
    Press(fake::ScanKey(SCAN_F7));
    ASSERT_EQ(gShownPage, gQvModePage);
    Wait(450);
    EXPECT_EQ(corner_is_plain(), hidden != 0) << "QV mode";
    LeaveSetup();
  }
}

TEST_F(Navigation, TheBestModeIsChosenAndTheLayoutScalesToAnyOther) {
  machine.graphics.SetModes({{800, 600}, {1024, 600}, {1024, 768}});
  EnterSetup();
  EXPECT_EQ(machine.graphics.Height(), 768);
  LeaveSetup();

  machine.graphics.SetModes({{1920, 1080}});
  EnterSetup();
  OpenPath({u"Advanced", u"SATA Configuration"});
  FocusRow(u"SATA Mode");
  Screenshot("wide");
  EXPECT_EQ(gAdvancedFrame->view->GetWidth(), 1920);
  EXPECT_EQ(ValueNode(u"SATA Mode").view->GetAbsoluteY(), Row(u"SATA Mode").view->GetAbsoluteY() + 2);
}

TEST_F(Navigation, SetupNeedsAMouseProtocolButNoPictures) {
  StartBoardOnce();
  machine.protocols.Remove(Guid("DE97C321-8C29-4AA7-8543-18F4C3949A18"));
  EnterSetup();
  EXPECT_EQ(Focused(), u"System Language");
  LeaveSetup();

  machine.protocols.Remove(VENDOR_MOUSE_PROTOCOL::kGuid);
  EnterSetup();
  EXPECT_TRUE(machine.console.Shows(u"Setup cannot open: the board's mouse"));
  Press(fake::kEnter);
  EXPECT_EQ(outcome, fake::Outcome::Returned);
}

}  // namespace
