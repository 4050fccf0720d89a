/*
 * Drives setup with simulated keys, typing and clicks, then compares what the rows show with the
 * cached values, the stored variable and the way setup ended. Every test starts with EnterSetup
 * and finds its rows by their prompts. A typed number stays pending until something leaves its
 * field or starts a save, so several tests turn on which key follows the typing. Edits reach the
 * cached setup first and the store only through a save.
 */
#include "app/save/save_changes.h"
#include "engine/forms/ifr_access.h"
#include "engine/settings/save.h"
#include "tests/support/setup_test.h"

namespace {

using testing::Contains;
using testing::Not;

struct Editing : SetupTest {};

TEST_F(Editing, EachKindOfValueReachesTheStoreAndAResetFollows) {
  EnterSetup();
  OpenPath({u"Advanced", u"SATA Configuration"});
  Choose(u"SATA Mode", u"RAID");
  Screenshot("sata");
  Activate(u"SATA Port 2 Hot Plug");
  Press(fake::kEsc);
  OpenPath({u"Advanced", u"PCI Subsystem", u"Above 4G Decoding"});
  // The digits are read as hexadecimal without a prefix: 8000000000 is stored as 0x8000000000.
  Enter(u"High Address Base", u"8000000000");
  SelectTab(u"Tuning");
  Choose(u"CPU Voltage Mode", u"Offset");
  // 27 is adjusted rather than refused: both the row and the store end up with 25.
  Enter(u"CPU Voltage Offset (mV)", u"27");
  EXPECT_EQ(ShownValue(u"CPU Voltage Offset (mV)"), u"25");

  EXPECT_TRUE(GuiSaveChanges());
  LeaveSetup();
  EXPECT_EQ(outcome, fake::Outcome::Reset);
  const BOARD_SETUP stored = StoredSetup();
  EXPECT_EQ(stored.SataRaidMode, 1);
  // Ports count from 1 on screen and from 0 in the array, so port 2 is element 1.
  EXPECT_EQ(stored.SataHotPlug[1], 1);
  EXPECT_EQ(+stored.MmioHighBase, 0x8000000000);
  EXPECT_EQ(+stored.CoreVoltageOffset, 25);
}

TEST_F(Editing, ANumberIsTakenHoweverItsFieldIsLeft) {
  constexpr char16_t kTimeout[] = u"Setup Prompt Timeout (s)";
  EnterSetup();
  OpenPath({u"Boot", u"Boot Configuration"});
  FocusRow(kTimeout);
  Type(u"12");
  Press(fake::kDown);
  EXPECT_EQ(Value(Control(kTimeout)), 12u);
  EXPECT_EQ(Focused(), u"Start-up Report");

  FocusRow(kTimeout);
  Press(fake::Key(u'+'));
  EXPECT_EQ(Value(Control(kTimeout)), 13u);

  // The refused number undoes the move as well: the focus comes back and the field shows 13, its
  // last accepted value.
  Type(u"99999");
  Press(fake::kDown);
  EXPECT_TRUE(Shows(u"Invalid Input Range"));
  Press(fake::kEnter);
  EXPECT_EQ(Focused(), kTimeout);
  EXPECT_EQ(ShownValue(kTimeout), u"13");

  // F10 must take the pending 7 before it lists the changes. The old value listed is 3, because 12
  // and 13 were never saved.
  Type(u"7");
  Press(fake::ScanKey(SCAN_F10));
  EXPECT_TRUE(Shows(u"Setup Prompt Timeout (s) [3]->[7]"));
}

TEST_F(Editing, ARefusedNumberComesBeforeTheQuestionThatLeftItsField) {
  EnterSetup();
  SelectTab(u"Tuning");
  Choose(u"Overclock Tuner", u"Manual");
  FocusRow(u"Base Clock (MHz)");
  Type(u"1");
  // One Esc both ends the typing and asks to leave. The error comes alone, the second Esc closes
  // it, and only the third brings up the question.
  Press(fake::kEsc);
  EXPECT_THAT(Texts(), testing::ElementsAre(u"ERROR", u"Invalid Input Range", u"Ok"));
  Press(fake::kEsc);
  EXPECT_EQ(Focused(), u"Base Clock (MHz)");
  EXPECT_EQ(ShownValue(u"Base Clock (MHz)"), u"100");
  Press(fake::kEsc);
  EXPECT_TRUE(Shows(u"Quit without saving?"));
}

TEST_F(Editing, OnlySettingsThatNeedItAskForAReset) {
  EnterSetup();
  OpenPath({u"Boot", u"Fast Boot"});
  EXPECT_EQ(CachedSetup().FastBoot, 1);
  LeaveSetup();
  EXPECT_EQ(outcome, fake::Outcome::Returned);
}

TEST_F(Editing, ThePointerFlipsSwitchesAndDependentRowsFollowAtOnce) {
  EnterSetup();
  SelectTab(u"Boot");
  const Point middle = CentreOf(ValueNode(u"Fast Boot"));
  // The left half of the switch means On and the right half Off, so this click leaves the
  // dependent row hidden.
  ClickAt({middle.x + 50, middle.y});
  EXPECT_THAT(Prompts(), Not(Contains(u"USB During Fast Boot")));
  ClickAt({middle.x - 50, middle.y});
  EXPECT_EQ(ShownValue(u"Fast Boot"), u"On");

  ClickAt(CentreOf(ValueNode(u"USB During Fast Boot")));
  Screenshot("list");
  Click(u"All");
  EXPECT_EQ(CachedSetup().FastBootUsb, 2);

  Click(u"Setup Mode");
  EXPECT_EQ(Focused(), u"Setup Mode");
}

TEST_F(Editing, OptionsFollowTheirConditionsAndAStrayValueIsRepaired) {
  EnterSetup();
  // Puts in a value that the row does not offer; opening its page sets it back to 0.
  Change(Control(u"Refresh Cycle Time (tRFC)"), 0x1234);
  OpenPath({u"Tuning", u"DRAM Timing Control"});
  EXPECT_EQ(+CachedSetup().RefreshCycle, 0);

  Choose(u"Command Rate", u"1T");
  // Gear Down Mode withdraws 1T, so the rate falls back to Auto, and a step up from Auto skips 1T
  // and lands on 2T.
  Activate(u"Gear Down Mode");
  EXPECT_EQ(ShownValue(u"Command Rate"), u"Auto");
  FocusRow(u"Command Rate");
  Press(fake::Key(u'+'));
  EXPECT_EQ(ShownValue(u"Command Rate"), u"2T");
}

TEST_F(Editing, WhatAnOwnerChangesInItsCallbackShowsInTheOtherRows) {
  EnterSetup();
  SelectTab(u"Tuning");
  Choose(u"Overclock Tuner", u"Memory Profile");
  EXPECT_EQ(ShownValue(u"Memory Frequency"), u"DDR4-3200");
}

TEST_F(Editing, TheClockRowsKeepTime) {
  EnterSetup();
  const std::u16string before = ShownValue(u"System Time");
  Wait(2100);
  EXPECT_NE(ShownValue(u"System Time"), before);
}

TEST_F(Editing, ANoSubmitConditionKeepsEverythingUnsaved) {
  EnterSetup();
  LeaveSetup();
  BuildPages();
  Change(Control(u"Launch CSM"), kCsmOn);
  Change(Control(u"Fast Boot"), 1);
  for (const auto& page : gPages) {
    if (page->FormId == 10091) Change(*page->Controls.front(), 1);
  }
  machine.keyboard.patience = 100;
  // Queued beforehand, as the test cannot press a key while GuiSaveChanges runs.
  machine.keyboard.Press(fake::kEnter);
  EXPECT_FALSE(GuiSaveChanges());
  // Fast Boot was a valid change of its own, yet it stays out of the store too.
  EXPECT_EQ(StoredSetup().FastBoot, 0);
}

}  // namespace
