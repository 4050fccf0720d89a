// The save page, its log, and the questions that save, discard and load settings.
#include "app/dialogs/message_box.h"
#include "app/entry/page_model.h"
#include "app/front/front_page.h"
#include "app/save/change_log.h"
#include "app/save/save_page.h"
#include "engine/hii/languages.h"
#include "engine/settings/save.h"
#include "platform/uefi/board_services.h"
#include "platform/uefi/request_variables.h"
#include "refboard/forms/board_forms.h"
#include "tests/support/setup_test.h"

namespace {

using fake::Outcome;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

constexpr char16_t kNoChanges[] = u"You have not made any changes to the BIOS settings.";

struct Saving : SetupTest {
  // The key opens its question with Ok in focus, so Enter accepts it.
  void Confirm(uint16_t scan_code) {
    Press(fake::ScanKey(scan_code));
    Press(fake::kEnter);
  }
  // Each command on the Exit page asks first; this accepts. Setup may have ended by the time it
  // returns, so callers look at the outcome next.
  void RunCommand(std::u16string_view prompt) {
    OpenPath({u"Exit", prompt});
    Press(fake::kEnter);
  }
  void ToggleFastBoot() { OpenPath({u"Boot", u"Fast Boot"}); }

  // The bytes as they are stored, nulls included, where ReadStoredChangeLog gives separate lines.
  fake::Bytes StoredLog() const { return machine.variables.Data(u"BiosEventLog", kKoruVariableGuid); }
  void StoreLog(ByteSpan bytes) { machine.variables.Set(u"BiosEventLog", kKoruVariableGuid, bytes); }
};

TEST_F(Saving, F10ListsTheChangesLogsThemSavesAndResets) {
  using namespace std::string_view_literals;
  // The reset control port as at power-on: no full reset is asked for, so the firmware resets the machine.
  machine.registers.Set(RegisterSpace::Port, 0xCF9, 1, 0);
  EnterSetup();
  ToggleFastBoot();
  Press(fake::ScanKey(SCAN_F10));
  // Cancelling keeps the change pending: the second F10 lists Fast Boot together with the SATA
  // mode. The list does not follow the order in which the changes were made.
  Click(u"Cancel");
  OpenPath({u"Advanced", u"SATA Configuration"});
  Choose(u"SATA Mode", u"RAID");
  Press(fake::ScanKey(SCAN_F10));
  EXPECT_THAT(Texts(), ElementsAre(u"Save & reset", u"Save configuration and reset?", u"SATA Mode [AHCI]->[RAID]",
                                   u"Fast Boot [Disabled]->[Enabled]", u"Ok", u"Cancel"));
  Screenshot("save_page");

  const EFI_TIME time = {.Year = 2019, .Month = 3, .Day = 7, .Hour = 14, .Minute = 5, .Second = 9};
  // The clock is set after the page is open and just before the save, which gives the log's first
  // line a known text.
  gRT->SetTime(&time);
  Press(fake::kEnter);
  EXPECT_EQ(outcome, Outcome::Reset);
  EXPECT_EQ(machine.reset, EfiResetCold);
  EXPECT_EQ(StoredSetup().SataRaidMode, 1);
  // The log is one run of UTF-16 text in which a null closes each line, the last one too. The sv
  // suffix keeps these nulls in the expected text; a plain pointer would end at the first.
  EXPECT_THAT(StoredLog(),
              testing::ElementsAreArray(ElementBytes(
                  u"[2019/03/07 14:05:09]\0SATA Mode [AHCI]->[RAID]\0Fast Boot [Disabled]->[Enabled]\0"sv)));
}

TEST_F(Saving, F10WithoutChangesResetsAndKeepsTheOldLog) {
  StoreLog(BytesOf(u"old"));
  // A stored language other than the first must not show up as a change when setup starts.
  machine.variables.SetText(u"PlatformLangCodes", "en-US;de-DE");
  machine.variables.SetText(u"PlatformLang", "de-DE");
  EnterSetup();
  const CONTROL_INFO& fast_boot = Control(board_forms::Question::FastBoot);
  // Changed and changed back: the log compares values with those at the start and does not record
  // each step, so nothing is left to list.
  Change(fast_boot, 1);
  Change(fast_boot, 0);
  EXPECT_THAT(BuildChangeLog(), IsEmpty());
  Confirm(SCAN_F10);
  EXPECT_EQ(outcome, Outcome::Reset);
  // A port that asks for a full reset gets a power cycle.
  EXPECT_EQ(machine.registers.writes.back(), (fake::RegisterAccess{RegisterSpace::Port, 0xCF9, 1, 0x0E}));
  // With nothing to log, the save must not replace the old log by an empty one.
  EXPECT_THAT(ReadStoredChangeLog(), ElementsAre(u"old"));
}

TEST_F(Saving, NumbersAreLoggedAsTheyAreShownAndSuppressedRowsAreNot) {
  EnterSetup();
  // The row is hidden while Above 4G Decoding is off, so its change is not listed yet. Once that
  // switch is on, the same change appears without being made again.
  Change(Control(u"High Address Base"), 0x8000000000);
  EXPECT_THAT(BuildChangeLog(), IsEmpty());
  Change(Control(u"Above 4G Decoding"), 1);
  // The address is logged in hexadecimal and this timeout in decimal, each as its row shows it.
  Change(Control(u"Setup Prompt Timeout (s)"), 65535);
  EXPECT_THAT(BuildChangeLog(), testing::UnorderedElementsAre(u"Above 4G Decoding [Disabled]->[Enabled]",
                                                              u"High Address Base [4000000000]->[8000000000]",
                                                              u"Setup Prompt Timeout (s) [3]->[65535]"));
}

TEST_F(Saving, EachRunLogsAgainstItsOwnStartAndKeepsTheSign) {
  EnterSetup();
  // Written straight into the cached settings, past the rows. The first run saves both values, so
  // the second starts from them: the mode is not listed again, and the offset counts from -5.
  GetCachedBoardSetup()->CoreVoltageMode = 1;
  GetCachedBoardSetup()->CoreVoltageOffset = -5;
  RunCommand(u"Save Changes & Exit");
  EnterSetup();
  GetCachedBoardSetup()->CoreVoltageOffset = -300;
  EXPECT_THAT(BuildChangeLog(), ElementsAre(u"CPU Voltage Offset (mV) [-5]->[-300]"));
}

TEST_F(Saving, LastModifiedShowsEveryStoredLine) {
  EnterSetup();
  Click(u"Last Modified");
  // Without a stored log the page says that there were no changes.
  EXPECT_THAT(Texts(), ElementsAre(u"Last modified", testing::_, kNoChanges, u"Cancel"));
  Press(fake::kEsc);

  std::u16string log = u"[time]";
  for (int line = 0; line < 300; ++line) log += u'\0' + std::u16string(line == 1 ? 99 : 20, u'a' + line % 26);
  // The last line has no closing null and must still be shown in full.
  log += u'\0' + std::u16string(u"unterminated");
  StoreLog(ElementBytes(log));
  Click(u"Last Modified");
  EXPECT_EQ(Texts()[2], u"[time]");
  Screenshot("last_modified");
  Press(fake::ScanKey(SCAN_END));
  Wait(1000);
  EXPECT_TRUE(Shows(u"unterminated"));
}

// The firmware and the board keep copies of the language, so even writing back the same one is a change. What lasts
// only until the next reset is setup's own.
TEST_F(Saving, LeavingWithoutASaveWritesNoStoredVariable) {
  EnterSetup();
  OpenPath({u"Advanced", u"SATA Configuration"});
  // Opening setup and its pages may write; what counts here is what leaving writes.
  machine.variables.writes.clear();
  // The first Esc leaves the SATA page, the second asks whether to quit.
  Press(fake::kEsc, 2);
  EXPECT_TRUE(Shows(u"Quit without saving?"));
  Press(fake::kEnter);
  EXPECT_EQ(outcome, Outcome::Returned);
  // Drops the names of variables that are in the store without the non-volatile attribute. A name
  // that is no longer in the store stays in the list and fails the test.
  std::erase_if(machine.variables.writes, [this](const std::u16string& name) {
    return std::ranges::any_of(machine.variables.All(), [&name](const fake::Variable& variable) {
      return variable.name == name && !(variable.attributes & EFI_VARIABLE_NON_VOLATILE);
    });
  });
  EXPECT_THAT(machine.variables.writes, IsEmpty());
}

TEST_F(Saving, ANoSubmitConditionStopsEverySaveBeforeItsFirstWrite) {
  EnterSetup();
  Change(Control(u"Launch CSM"), 1);
  // Secure Boot is switched on while CSM is on, which is the pair that the condition forbids. Esc
  // then returns from the subpage.
  OpenPath({u"Boot", u"Secure Boot", u"Secure Boot"});
  Press(fake::kEsc);
  machine.variables.writes.clear();
  // Each refusal has to leave setup open on its frame, as the next round opens the Exit page
  // again.
  for (const auto* command : {u"Save Changes & Reset", u"Save Changes & Exit", u"Save Changes"}) {
    RunCommand(command);
    EXPECT_TRUE(Shows(u"Secure Boot cannot be used while CSM is enabled."));
    Press(fake::kEnter);
    EXPECT_EQ(outcome, Outcome::Waiting);
    EXPECT_EQ(gShownPage, gAdvancedFrame);
  }
  // Checked after all three commands: a save that wrote some variables before it met the condition
  // would leave their names here.
  EXPECT_THAT(machine.variables.writes, IsEmpty());
  EXPECT_FALSE(gSettingsSaved);
}

TEST_F(Saving, AChangeThatCouldNotBeWrittenIsNamedByItsPromptBeforeTheReset) {
  EnterSetup();
  ToggleFastBoot();
  machine.variables.FailWrites(u"Setup");
  Confirm(SCAN_F10);
  EXPECT_THAT(Texts(), Contains(u"These settings could not be saved: Fast Boot"));
  Press(fake::kEnter);
  EXPECT_EQ(outcome, Outcome::Reset);
}

TEST_F(Saving, WhatCouldNotBeWrittenIsNamedAndLeftOutOfTheLog) {
  EnterSetup();
  ToggleFastBoot();
  Change(Control(u"Setup Key Prompt"), 0);
  // Two variables fail and the others succeed. MyFav is reported by its variable name, Fast Boot
  // by its prompt. Setup Key Prompt is kept outside these two, so its change is stored, and it is
  // the one line in the log after the time.
  machine.variables.write_status = [](std::u16string_view name) {
    return name == u"Setup" || name == u"MyFav" ? EFI_DEVICE_ERROR : EFI_SUCCESS;
  };
  Confirm(SCAN_F10);
  EXPECT_THAT(Texts(), Contains(u"These settings could not be saved: MyFav, Fast Boot"));
  Press(fake::kEnter);
  EXPECT_EQ(outcome, Outcome::Reset);
  EXPECT_THAT(ReadStoredChangeLog(), ElementsAre(testing::_, u"Setup Key Prompt [Enabled]->[Disabled]"));
}

TEST_F(Saving, AFullStoreKeepsTheOldLogAndNamesItWithTheRestThatDidNotFit) {
  StoreLog(ElementBytes(std::u16string_view(u"old")));
  EnterSetup();
  ToggleFastBoot();
  // Room for what replaces a variable of the same size, and no more.
  machine.variables.LeaveRoom(0);
  Press(fake::ScanKey(SCAN_F10));
  Press(fake::kEnter);
  EXPECT_TRUE(Shows(u"These settings could not be saved:"));
  // The new log is longer than the old one and does not fit, while Setup keeps its size and does.
  // The message is checked in two parts because other names may stand between them.
  EXPECT_TRUE(Shows(u"BiosEventLog"));
  Press(fake::kEnter);
  EXPECT_EQ(outcome, Outcome::Reset);
  EXPECT_EQ(StoredSetup().FastBoot, 1);
  EXPECT_THAT(ReadStoredChangeLog(), ElementsAre(u"old"));
}

// One way to leave setup: the commands run in turn, then the expected outcome and whether the Fast
// Boot change has reached the stored settings.
struct Exit {
  std::vector<const char16_t*> commands;
  bool needs_reset;  // the change that is made first
  Outcome outcome;
  bool stored;
};
struct Exits : Saving, testing::WithParamInterface<Exit> {};

TEST_P(Exits, StoreAndResetAsTheySay) {
  EnterSetup();
  ToggleFastBoot();
  // The audio controller is a setting that takes effect only after a reset.
  if (GetParam().needs_reset) OpenPath({u"Advanced", u"Onboard Devices", u"Audio Controller"}), Press(fake::kEsc);
  for (const char16_t* command : GetParam().commands) RunCommand(command);
  EXPECT_EQ(outcome, GetParam().outcome);
  EXPECT_EQ(StoredSetup().FastBoot, GetParam().stored);
  // None of these commands writes the change log, not even those that save.
  EXPECT_THAT(StoredLog(), IsEmpty());
}

// The same exit differs by what was changed: saving resets only if a change needs it, and
// discarding such a change returns without a reset. In the last row the change is saved first, so
// the discard that follows must still reset.
INSTANTIATE_TEST_SUITE_P(
    Saving, Exits,
    testing::Values(Exit{{u"Save Changes & Exit"}, false, Outcome::Returned, true},
                    Exit{{u"Save Changes & Exit"}, true, Outcome::Reset, true},
                    Exit{{u"Discard Changes & Exit"}, true, Outcome::Returned, false},
                    Exit{{u"Discard Changes & Reset"}, false, Outcome::Reset, false},
                    Exit{{u"Save Changes", u"Discard Changes & Exit"}, true, Outcome::Reset, true}));

TEST_F(Saving, CancelAndEscLeaveAQuestionWithoutItsAction) {
  EnterSetup();
  ToggleFastBoot();
  Press(fake::ScanKey(SCAN_F2));
  Click(u"Cancel");
  Press(fake::ScanKey(SCAN_F5));
  Press(fake::kEsc);
  // Neither the previous values nor the defaults were loaded, and the focus is back on the row it
  // came from.
  EXPECT_EQ(ShownValue(u"Fast Boot"), u"On");
  EXPECT_EQ(Focused(), u"Fast Boot");
}

// The defaults load the questions only: the board's security device rewrites its state bytes in Setup after them,
// and no row of the save page holds those bytes.
TEST_F(Saving, AfterTheDefaultsTheSaveStoresOnlyWhatItListed) {
  TPM_DEVICE_PROTOCOL device = {};
  device.TpmEnable = device.TpmEnabledState = device.Tpm20Device = device.TpmInterface = 1;
  device.ActivePcrBanks = 0x1E;
  machine.protocols.Install(TPM_DEVICE_PROTOCOL::kGuid, &device);
  EnterSetup();
  // Taken before any change, as the reference for the comparison of the whole variable at the end.
  const fake::Bytes stored = machine.variables.Data(kSetupVariableName, kSetupVariableGuid);
  ToggleFastBoot();
  Confirm(SCAN_F5);
  Press(fake::ScanKey(SCAN_F10));
  // The defaults have put Fast Boot back to its stored value, so the page has nothing to list
  // although the state bytes may differ in the cache.
  EXPECT_TRUE(Shows(kNoChanges));
  Press(fake::kEnter);
  EXPECT_EQ(outcome, Outcome::Reset);
  EXPECT_THAT(machine.variables.Data(kSetupVariableName, kSetupVariableGuid), testing::ElementsAreArray(stored));
}

TEST_F(Saving, PreviousValuesAndBothKindsOfDefaultsShowAtOnce) {
  EnterSetup();
  ToggleFastBoot();
  Confirm(SCAN_F2);
  EXPECT_EQ(ShownValue(u"Fast Boot"), u"Off");
  // The row that depends on Fast Boot has to go at once, without the page being opened again.
  EXPECT_THAT(Prompts(), Not(Contains(u"USB During Fast Boot")));

  ToggleFastBoot();
  // Fast Boot is on when the user defaults are saved, while the board's own default is off. So F5
  // must show Off and the user defaults On. The command leaves the Exit page in front, hence the
  // change of tab each time.
  RunCommand(u"Save as User Defaults");
  SelectTab(u"Boot");
  Confirm(SCAN_F5);
  EXPECT_EQ(ShownValue(u"Fast Boot"), u"Off");
  RunCommand(u"Restore User Defaults");
  SelectTab(u"Boot");
  EXPECT_EQ(ShownValue(u"Fast Boot"), u"On");
  // Nothing here has saved the settings themselves: the values shown come from the cache.
  EXPECT_EQ(StoredSetup().FastBoot, 0);
}

TEST_F(Saving, ADiscardGoesBackToTheLanguageThatWasSavedLast) {
  machine.variables.SetText(u"PlatformLangCodes", "en-US;de-DE;fr-FR");
  EnterSetup();
  // Changes the stored index and the display language together, as a discard has to bring back
  // both.
  const auto choose = [](uint16_t index) {
    CacheWriteValue(VARIABLE_ID_LANGUAGE, 0, sizeof index, &index);
    SetDisplayLanguage(gLanguages.at(index).Code);
  };
  const auto confirm = [this](void (*ask)()) {
    ask();
    Press(fake::kEnter);
  };
  uint16_t saved = 0;
  // Round one saves the values with language 1, round two the user defaults with language 2. After
  // each, a switch to language 0 is undone by loading the previous values, so saving user defaults
  // also moves the language that a discard returns to.
  for (const auto save : {ConfirmSaveValues, ConfirmSaveUserDefaults}) {
    choose(++saved);
    confirm(save);
    choose(0);
    confirm(ConfirmLoadPreviousValues);
    EXPECT_EQ(GetDisplayLanguage(), gLanguages[saved].Code);
  }
  choose(0);
  confirm(ConfirmExitWithoutSaving);
  EXPECT_EQ(GetDisplayLanguage(), gLanguages[saved].Code);
  // Leaving without a save must set the firmware's language back as well, not just the one on the
  // screen.
  EXPECT_EQ(GetPlatformLangCached(true), gLanguages[saved].Code);
}

TEST_F(Saving, ADraggedBootOrderIsWrittenOnOkOnly) {
  EnterSetup();
  gPendingBootOrder = {2, 1};
  for (const auto* button : {u"Cancel", u"Ok"}) {
    // In the second round this shows that Cancel wrote nothing. The pending order is set once
    // before the loop, so it must also outlive Cancel for Ok to write it.
    EXPECT_THAT(machine.variables.Array<uint16_t>(u"BootOrder"), Not(ElementsAre(2, 1)));
    AskToConfirm(u"Title", u"Text", MessageBoxAction::WriteBootOrder);
    Settle();
    Click(button);
  }
  EXPECT_THAT(machine.variables.Array<uint16_t>(u"BootOrder"), ElementsAre(2, 1));
  EXPECT_THAT(gPendingBootOrder, IsEmpty());
}

TEST_F(Saving, UserDefaultsAndADraggedBootOrderThatCouldNotBeWrittenAreNamed) {
  EnterSetup();
  machine.variables.write_status = [](std::u16string_view name) {
    return name == u"BootOrder" || name == u"UserDefaults" ? EFI_DEVICE_ERROR : EFI_SUCCESS;
  };
  RunCommand(u"Save as User Defaults");
  // No question stands behind this variable or the boot order, so both are reported by their
  // variable names.
  EXPECT_TRUE(Shows(u"These settings could not be saved: UserDefaults"));
  Press(fake::kEnter);
  gPendingBootOrder = {2, 1};
  AskToConfirm(u"Title", u"Text", MessageBoxAction::WriteBootOrder);
  Settle();
  Click(u"Ok");
  EXPECT_TRUE(Shows(u"These settings could not be saved: BootOrder"));
}

TEST_F(Saving, UnfreezingADriveLeavesItsRequestBeforeThePowerCycle) {
  EnterSetup();
  AskToConfirm(u"Title", u"Text", MessageBoxAction::ResetToUnfreezeDrive);
  Press(fake::kEnter);
  EXPECT_EQ(outcome, Outcome::Reset);
  // The request has to be in the store by the time of the reset, since the power cycle ends setup.
  EXPECT_EQ(kSecureEraseRequest.Read(), 1);
  EXPECT_EQ(machine.registers.writes.back(), (fake::RegisterAccess{RegisterSpace::Port, 0xCF9, 1, 0x0E}));
}

}  // namespace
