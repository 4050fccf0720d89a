/*
 * Tests the tuning presets and the live memory timings and voltages. The preset tests set a mode,
 * then discard, restore or reenter, and check whether the result counts as a change by hand. The
 * timing tests plant register values or options and read the text of each channel's column through
 * the lookup and format functions, and the last test checks the same readings on the pages.
 */
#include "app/system_info.h"
#include "engine/settings/defaults.h"
#include "engine/settings/save.h"
#include "refboard/options.h"
#include "refboard/parts.h"
#include "tests/support/board_test.h"

namespace {

using Columns = std::pair<std::u16string, std::u16string>;

struct Tuning : BoardTest {
  // The check for manual changes runs first because it can alter the mode that is read next. 0xFF
  // remains if no mode is delivered.
  static uint8_t CheckedMode() {
    uint8_t mode = 0xFF, count = 0;
    CheckOcmrManualChange();
    GetTuningMode(mode, count);
    return mode;
  }

  static std::u16string Column(EFI_STRING_ID question, uint8_t column) {
    std::u16string text = u"old";
    FormatDramTimingValue(question, column, text);
    return text;
  }

  static Columns Timing(EFI_STRING_ID question) {
    uint8_t level = 0;
    // Items on a level other than 1 also count as none, since only those are read here as one
    // column for each channel.
    if (!LookupDramTimingItem(question, level) || level != 1) return {u"none", u"none"};
    return {Column(question, 0), Column(question, 1)};
  }
};

TEST_F(Tuning, APresetIsNoChangeByHandEvenAfterItIsTakenBack) {
  EXPECT_EQ(SetTuningMode(kTuningOptimal), EFI_NOT_FOUND);
  EnterSetup();
  SaveUserDefaults();
  // The flag is cleared so that the next expectations see only what SetTuningMode does. Choosing
  // the mode already in force must not set it.
  gSettingsModified = false;
  SetTuningMode(kTuningNormal);
  EXPECT_FALSE(gSettingsModified);

  SetTuningMode(kTuningOptimal);
  EXPECT_TRUE(gSettingsModified);
  EXPECT_EQ(Value(Control(u"Automatic Tuning")), 1u);
  EXPECT_EQ(CheckedMode(), kTuningOptimal);
  DiscardChanges(false);
  // Taking back a preset leads to normal and not to manual, though the settings changed without
  // SetTuningMode.
  EXPECT_EQ(CheckedMode(), kTuningNormal);

  SetTuningMode(kTuningPowerSaving);
  EXPECT_EQ(Value(Control(u"Power Saving Mode")), 1u);
  RestoreUserDefaults();
  EXPECT_EQ(CheckedMode(), kTuningNormal);

  SetTuningMode(kTuningPowerSaving);
  gSettingsModified = false;
  LeaveSetup();
  EnterSetup();
  EXPECT_EQ(CheckedMode(), kTuningNormal);

  // This is the setting that the power saving preset turns on; changed through its control, it
  // counts as manual.
  Change(Control(u"Power Saving Mode"), 1);
  EXPECT_EQ(CheckedMode(), kTuningManual);
}

TEST_F(Tuning, EachPlatformKindFindsTheChannelThatIsPopulated) {
  FitHardware();
  for (const char* kind : {"1", "2", "3", "4", "85"}) {
    refboard::SetOptions(std::string("dimms=1 platform=") + kind);
    // The module decides the column: 1 fills the first and leaves the second empty, 4 does the
    // reverse. Numbers are padded to five characters.
    EXPECT_EQ(Timing(2072), Columns(u"   20", u"")) << kind;
    refboard::SetOptions(std::string("dimms=4 platform=") + kind);
    EXPECT_EQ(Timing(2078), Columns(u"", u"   43")) << kind;
  }
  refboard::SetOptions("platform=1");
  EXPECT_EQ(Timing(2140).first, u"    1");
  EXPECT_EQ(Timing(2143).first, u"   30");
  EXPECT_EQ(Timing(2146).second, u"   80");
  EXPECT_EQ(Timing(2217).first, u"none");
}

TEST_F(Tuning, SharedRegistersAreSplitAndASilentControllerReadsAsZero) {
  refboard::SetOptions("platform=1");
  refboard::FitPart("register-access");
  // One register holds two timings. The lower half 0xF820 yields 0x20, or 32, and the upper half
  // 0xF9D3 yields 0x1D3, or 467, so the high bits of both halves must be masked off. In the next
  // register the two lowest bytes, 0x0A and 0x0B, give 10 and 11.
  machine.registers.Set(RegisterSpace::Memory, 0xF80C22A0, 4, 0xF9D3'F820);
  machine.registers.Set(RegisterSpace::Memory, 0xF80C2228, 4, 0xFFFF'0B0A);
  machine.registers.Set(RegisterSpace::Memory, 0xF80C209C, 4, 7);
  EXPECT_EQ(Timing(2084), Columns(u"   32", u"  467"));
  EXPECT_EQ(Timing(2264), Columns(u"   10", u"   11"));
  EXPECT_EQ(Timing(2143), Columns(u"    0", u"    0"));
  EXPECT_EQ(machine.registers.Get(RegisterSpace::Memory, 0xF80C110C, 4), 0xFFFFFFF9);
}

TEST_F(Tuning, AnUnknownPlatformHasOnlyVoltagesAndNoRegisterIsWritten) {
  uint8_t level = 0;
  EXPECT_FALSE(LookupDramTimingItem(2072, level));
  EXPECT_TRUE(LookupDramTimingItem(2019, level));
  EXPECT_EQ(Column(2019, level), u"0.000V");
  EXPECT_EQ(Column(2072, 0), u"");
  EXPECT_EQ(Column(2072, 2), u"");
  // Column 4 falls back to a zero padded to three characters, while columns 0 and 2 are cleared.
  EXPECT_EQ(Column(2072, 4), u"  0");
  EXPECT_THAT(machine.registers.writes, testing::IsEmpty());
}

TEST_F(Tuning, ThePagesShowWhatTheMachineRunsAt) {
  FitBoard();
  // The settings are stored before the driver starts, so that it reads them on entry. 1350 is in
  // millivolts and shows as 1.350V.
  BOARD_SETUP stored = StoredSetup();
  stored.CasLatency = 14;
  stored.DramVoltage = 1350;
  StoreSetup(stored);
  FitHardware();
  RunDriverEntry();
  EnterSetup();
  SelectTab(u"Tuning");
  FocusRow(u"PLL Voltage");
  Wait(500);
  EXPECT_TRUE(Shows(u"1.350V") && Shows(u"1.025V") && Shows(u"1.050V"));
  Screenshot("voltages");
  Activate(u"DRAM Timing Control");
  Wait(500);
  // The padded form is that of the measured columns, so two matches mean both channels.
  EXPECT_EQ(std::ranges::count(Texts(Row(u"CAS Latency (tCL)").view), u"   14"), 2);
  Screenshot("timings");
}

}  // namespace
