#include <gmock/gmock.h>

#include <random>

#include "app/features.h"
#include "app/layout/layout_tree.h"
#include "app/layout/pages.h"
#include "board/fans/fan_chip.h"
#include "board/fans/fan_curves.h"
#include "board/fans/fan_page_look.h"
#include "board/service/setup_service.h"
#include "gui/containers/fan_curve_container.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/board_stores.h"
#include "refboard/monitor/sensors.h"
#include "refboard/parts.h"
#include "tests/support/board_test.h"

namespace {

using testing::ElementsAre;

struct Fans : BoardTest {
  Fans() {
    FitHardware("sensors=0A00:150");
    refboard::FitPart("fan-chip");
    EnterSetup();
  }

  static uint8_t Chip(FanChipRegister where) {
    uint8_t value = 0;
    LocateProtocol<FAN_CHIP_PROTOCOL>()->ReadRegister(where.bank, where.index, &value);
    return value;
  }
  static VENTIX_STORE& Settings() { return *GetVariableBufferAs<VENTIX_STORE>(u"Ventix", kSetupVariableGuid); }
  static LayoutNode& Part(StyleId style) { return *FindLayoutNodeByStyleId(gFanPage, style); }
  static CFanCurveContainer& Editor() {
    for (LayoutNode& node : Part(fan_page::kEditorHost).Children()) {
      if (node.style == fan_page::kEditor && node.view->IsVisible()) return *node.As<CFanCurveContainer>();
    }
    std::abort();
  }
  void DragPoint(size_t index, int32_t dy) {
    const CView* point = Editor().GetPointViews()[index];
    const Point from{point->GetAbsoluteX() + 10, point->GetAbsoluteY() + 10};
    Drag(from, {from.x, from.y + dy});
  }
};

TEST_F(Fans, SlopesAreEncodedInEighthsAndASteepOneIsCapped) {
  const FanChipChannel channel{4};
  const FanChip chip(*LocateProtocol<FAN_CHIP_PROTOCOL>(), channel.number);
  chip.SetFanChipCurve1({30, 100}, 60);
  EXPECT_EQ(Chip({0, 0x7C}), 0x29);
  EXPECT_EQ(Chip({0, 0x1E}), 0x80);
  chip.SetFanChipCurve1({30, 95}, 40);
  EXPECT_EQ(Chip(channel.Slope()), 0x7F);
  chip.SetFanChipCurve2({30, 100}, {50, 150}, 70);
  EXPECT_THAT((std::array{Chip(channel.Slope()), Chip({2, 0x40}), Chip({2, 0x41})}), ElementsAre(20, 50, 0x96));
  chip.SetFanChipCurve3({20, 100}, {30, 200}, {60, 220});
  EXPECT_THAT((std::array{Chip(channel.Slope()), Chip(channel.SlopeChange())}), ElementsAre(24, 0x80));
}

TEST(ManualFanCurve, IsKeptInOrderAndBelowItsLimit) {
  FanCurve curve = {{0, 10, 12, 90, 95}, {}};
  ClampManualCurve(curve, 0);
  EXPECT_THAT(curve.temperature, ElementsAre(0, 7, 12, 75, 75));
}

TEST(FanDuty, RoundsHalfUpAndEveryPercentComesBack) {
  EXPECT_THAT((std::array{DutyFromPercent(0), DutyFromPercent(2), DutyFromPercent(10), DutyFromPercent(50),
                          DutyFromPercent(100), PercentFromDuty(1), PercentFromDuty(2), PercentFromDuty(128)}),
              ElementsAre(0, 5, 26, 128, 255, 0, 1, 50));
  for (int32_t percent = 0; percent <= 100; ++percent) EXPECT_EQ(PercentFromDuty(DutyFromPercent(percent)), percent);
  // Past what a float holds exactly.
  EXPECT_EQ(DutyFromPercent(16'777'217), 42'781'903);
}

TEST_F(Fans, NoStoredByteProgramsAFanBelowItsMinimumDuty) {
  std::mt19937 random(1);
  for (int round = 0; round < 200; ++round) {
    for (const char16_t* store : {u"Ventix", u"VentixConfig"}) {
      for (uint8_t& byte : GetVariableBuffer(store, kSetupVariableGuid)) byte = random() >> (random() % 2 ? 24 : 30);
    }
    InitFanTuning();
    FanCurveBlock block = WorkingFanBlock(kChassisFan1);
    ApplyFanProfile(kChassisFan1, block.selected_profile, ManualCurve(block), block.drive_mode, false);
    ASSERT_GE(Chip(FanChipChannel{2}.StartDuty()), block.drive_mode == kDriveDc ? 153 : 51);
    ASSERT_EQ(Chip(FanChipChannel{2}.Stop()), FanChipChannel::kNeverStops);
  }
}

TEST_F(Fans, EachLoadAnnouncesTheCurvesAgainOnTheSameHandle) {
  const size_t announced = machine.protocols.TimesInstalled(FAN_CURVE_DATA_PROTOCOL);
  InitFanTuning();
  InitFanTuning();
  EXPECT_EQ(machine.protocols.TimesInstalled(FAN_CURVE_DATA_PROTOCOL), announced + 2);
  EXPECT_EQ(LocateHandles(FAN_CURVE_DATA_PROTOCOL).size(), 1u);
  EXPECT_EQ(LocateProtocol<FanCurveBlock>(FAN_CURVE_DATA_PROTOCOL), gFanCurveBlocks.data());
}

TEST_F(Fans, AManualCurveWithFanOffReachesTheChipOnApplyAndUndoTakesBackALaterDrag) {
  Press(fake::ScanKey(SCAN_F6));
  Screenshot("fan_page");
  EXPECT_FALSE(Shows(u"Fan off"));
  Click(u"CHA1 FAN");
  Click(u"DC");
  EXPECT_EQ(MmioRead32(kFanGpioLevel) & 8, 0u);
  Click(u"Manual");
  const uint8_t before = Settings().Fans[1].LowerDuty[kDriveDc];
  DragPoint(1, -49);
  ClickAt(CentreOf(Part(fan_page::kFanOffBox)));
  Screenshot("fan_page_manual");
  EXPECT_GT(refboard::ReadSensor(MonitorRegister::ChassisFan1), 0);

  Click(u"Apply");
  const VENTIX_FAN applied = Settings().Fans[1];
  EXPECT_THAT((std::array{applied.ControlMode, applied.Profile, applied.FanOff}), ElementsAre(2, 3, 1));
  EXPECT_EQ(applied.LowerDuty[kDriveDc], before + 20);
  EXPECT_EQ(refboard::ReadSensor(MonitorRegister::ChassisFan1), 0);

  const FanCurve points = Editor().GetPoints();
  DragPoint(1, -30);
  EXPECT_NE(Editor().GetPoints(), points);
  Click(u"Undo");
  EXPECT_EQ(Editor().GetPoints(), points);
  Click(u"CPU FAN");
  EXPECT_FALSE(Shows(u"Fan off"));
}

// The focus passes through the fan list on its way to the profile, and leaving the list enables "Apply".
TEST_F(Fans, TheOpenedPageIsUnlockedWithUndoAndApplyEnabledUntilSomethingIsApplied) {
  Press(fake::ScanKey(SCAN_F6));
  const auto state = [](StyleId style) { return Part(style).item.state; };
  EXPECT_THAT((std::array{state(fan_page::kUndo), state(fan_page::kApply)}),
              ElementsAre(ControlState::Normal, ControlState::Normal));
  EXPECT_TRUE(Part(fan_page::kGrid).view->IsVisible());
  EXPECT_FALSE(Part(fan_page::kLockedGrid).view->IsVisible());
  Click(u"Apply");
  EXPECT_THAT((std::array{state(fan_page::kUndo), state(fan_page::kApply)}),
              ElementsAre(ControlState::Disabled, ControlState::Disabled));
}

TEST_F(Fans, TheFanOffBoxShowsWhatWasAppliedAndDoesNotStayGreyedForAnotherFan) {
  Press(fake::ScanKey(SCAN_F6));
  for (const char16_t* text : {u"CHA1 FAN", u"DC", u"Manual"}) Click(text);
  ClickAt(CentreOf(Part(fan_page::kFanOffBox)));
  Click(u"Manual");
  ASSERT_EQ(Settings().Fans[1].FanOff, 1);
  Click(u"Undo");
  EXPECT_TRUE(Editor().IsFanOff());

  for (const char16_t* text : {u"CHA2 FAN", u"DC", u"Manual"}) Click(text);
  struct Probe : CControl {
    using CControl::GetLookWithGreying;
  };
  EXPECT_NE((Part(fan_page::kFanOffBox).widget->*&Probe::GetLookWithGreying)(), Look::Disabled);
}

TEST_F(Fans, KeysChooseAProfileAndOptimizeAllBringsCalibratedMinimums) {
  Press(fake::ScanKey(SCAN_F6));
  Press(fake::kRight, 3);
  ASSERT_EQ(Focused(), u"Full Speed");
  Press(fake::kEnter);
  EXPECT_EQ(Settings().Fans[0].ControlMode, 0);
  EXPECT_EQ(Chip(FanChipChannel{1}.StartDuty()), 255);
  Click(u"Optimize All");
  EXPECT_EQ(WorkingFanBlock(kCpuFan).minimum_duty, 46u);

  // The page is left, and built anew, with the focus in the fan list.
  std::vector<std::string> visited;
  do {
    Press(fake::kDown);
  } while (visited.emplace_back(Narrow(Focused())) != "CHA3 FAN" && visited.size() < 20);
  EXPECT_THAT(visited, testing::IsSupersetOf({"Manual", "Exit (ESC)", "Optimize All", "CPU FAN", "CHA3 FAN"}));
  EXPECT_TRUE(Part(fan_page::kLockedGrid).view->IsVisible());
  Press(fake::kEsc);
  EXPECT_EQ(gShownPage, gAdvancedFrame);
  Press(fake::ScanKey(SCAN_F6));
  EXPECT_EQ(Focused(), u"Full Speed");
}

}  // namespace
