/*
 * Runs the reference board's setup pages on fake firmware and compares them with the form package
 * and the variable store. The fixture starts the board and then builds the pages, so a test that
 * adds variables afterwards has to build the pages again. Tests find controls by prompt, by
 * question or in the control table, change them in the cache, and read the fake store to see what
 * a save has written.
 */
#include "refboard/forms/board_forms.h"

#include <gmock/gmock.h>

#include "engine/forms/conditions.h"
#include "engine/forms/ifr_access.h"
#include "engine/hii/hii_strings.h"
#include "engine/hook_invokers.h"
#include "engine/settings/save.h"
#include "engine/settings/variable_cache.h"
#include "platform/base/format.h"
#include "tests/support/engine_test.h"

namespace {

using namespace board_forms;
using testing::ElementsAre;

struct BoardForms : EngineTest {
  void SetUp() override {
    StartBoard();
    BuildPages();
  }

  static std::vector<std::u16string> Options(const CONTROL_INFO& control) {
    std::vector<std::u16string> texts;
    // The text is looked up with the control's own handle, and the order of the list is kept
    // because ElementsAre checks it.
    for (const IfrOption& option : GetIfrOptionList(control).options)
      texts.push_back(HiiText(control.Handle, option.text));
    return texts;
  }

  // A line for each page and control, with everything that the setup data and the parser must agree on.
  static std::vector<std::string> Describe(const std::vector<bool>& has_default) {
    std::vector<std::string> lines;
    for (const auto& page : gPages) {
      if (!page->Handle || GetPageIdInfo(*page)->FormSet != kMainFormSetGuid) continue;
      lines.push_back(Format("form %d title %d", page->FormId, page->Title));
      for (const CONTROL_INFO* control : page->Controls) {
        // The variable counts only for a question that has a width and a storage offset.
        // Otherwise, and for dates and times, the line says variable 0, so the two descriptions
        // cannot differ there.
        const bool stored = GetIfrValueWidth(control->IfrOp) != 0 && GetIfrVarOffset(*control) != kNoStorageOffset &&
                            control->Type != ControlType::Date && control->Type != ControlType::Time;
        // The access bits are masked out because a parsed control can have 0 there where the setup
        // data has others. The condition is written as its distance before the control's opcode,
        // which stays the same wherever the package lies in memory; 0 means no condition.
        std::string line =
            Format("form %d tag %d type %d question %d prompt %d help %d flags %x variable %d condition %d",
                   page->FormId, control->ControlTag, control->Type, control->QuestionId, control->Prompt,
                   control->Help, control->Flags & ~kControlAccessMask, stored ? control->VariableId : 0,
                   control->IfrOp && control->Condition ? control->IfrOp - control->Condition : 0);
        if (has_default[control->QuestionId]) {
          line += testing::PrintToString(std::pair(control->OptimalDefault, control->FailsafeDefault));
        }
        lines.push_back(line);
      }
    }
    // Sorted, so that the order in which pages and controls were built does not count.
    std::ranges::sort(lines);
    return lines;
  }
};

// The engine parses the package itself when it no longer fits the setup data.
TEST_F(BoardForms, TheSetupDataSaysWhatTheParserFindsInThePackage) {
  // One flag for each 16-bit question number. The flags are taken once, before the pages are
  // parsed again, so that both descriptions print defaults for the same questions.
  std::vector<bool> has_default(0x10000);
  for (const auto& control : gControlData) {
    if (control->Width != 0 && control->Type != ControlType::OrderedList) has_default[control->QuestionId] = true;
  }
  const auto compiled = Describe(has_default);
  // Two nearly empty descriptions would also be equal, so there must be a good number of lines to
  // compare.
  ASSERT_GT(compiled.size(), 300u);

  // One more than the real length is enough to make the setup data unfit, and the second
  // BuildPages then has to parse.
  ++gSetupData.FormSetLengths[1];
  BuildPages();
  // Without this check the setup data could be compared with itself and the test would still pass.
  ASSERT_EQ(Control(Question::AdministratorPassword).AccessBits(), 0) << "the form set was not parsed";
  EXPECT_THAT(Describe(has_default), testing::ContainerEq(compiled));
}

TEST_F(BoardForms, EveryChoiceStartsOnOneOfItsOptionsAndEverySettingHasHelp) {
  for (const auto& control : gControlData) {
    if (control->Width == 0 || control->Prompt == 0) continue;
    SCOPED_TRACE(fake::Utf8(HiiText(control->Handle, control->Prompt)));
    EXPECT_NE(HiiText(control->Handle, control->Help), u"");
    if (control->Type != ControlType::OneOf) continue;
    // A value that matches no option would leave the question with no choice to show.
    EXPECT_THAT(GetIfrOptionList(*control).options,
                testing::Contains(testing::Field(&IfrOption::value, Value(*control))));
  }
}

TEST_F(BoardForms, TemplatesAndCommandsAreSpecialOfTheRightKind) {
  const struct {
    const char16_t* prompt;
    SpecialKind kind;
    uint16_t value;
  } cases[] = {
      {u"System Language", SpecialKind::Languages, kDynamicListTemplate},
      {u"Boot Option #%d", SpecialKind::BootOptions, kDynamicListTemplate},
      {u"Boot Option", SpecialKind::BootOptions, kDynamicListTemplate},
      {u"Driver Option #%d", SpecialKind::DriverOptions, kDynamicListTemplate},
      {u"BBS Priorities", SpecialKind::LegacyGroups, kDynamicListTemplate},
      {u"Drive", SpecialKind::DrivePasswords, kDynamicListTemplate},
      {u"Device Settings", SpecialKind::PageMenu, kDynamicListTemplate},
      {u"Additional Settings", SpecialKind::ExtraPageEntries, kDynamicListTemplate},
      {u"Driver", SpecialKind::DriverHealth, kDynamicListTemplate},
      {u"Device", SpecialKind::DriverHealthControllers, kDynamicListTemplate},
      {u"SSD Secure Erase", SpecialKind::Command, 0x28},
      {u"Launch EFI Shell", SpecialKind::None, 1},
  };
  for (const auto& [prompt, kind, value] : cases) {
    SCOPED_TRACE(fake::Utf8(prompt));
    const SPECIAL_GUID_INFO* info = nullptr;
    // This has to be an ASSERT, because the next line follows info, which is null until the lookup
    // sets it.
    ASSERT_EQ(GetControlConditionValue(Control(prompt), &info), value);
    EXPECT_EQ(info->Kind, kind);
    EXPECT_EQ(CheckControlCondition(Control(prompt)), ControlCondition::None);
  }
}

TEST_F(BoardForms, TheMemoryProfileFillsInOtherQuestionsAndDefaultsUndoIt) {
  // A copy from before the change, against which the whole store is compared at the end.
  const BOARD_SETUP factory = StoredSetup();
  EXPECT_EQ(CheckControlCondition(Control(u"Base Clock (MHz)")), ControlCondition::Suppressed);
  ASSERT_EQ(Change(Control(Question::OverclockTuner), 2), EFI_SUCCESS);
  EXPECT_EQ(CheckControlCondition(Control(u"Base Clock (MHz)")), ControlCondition::None);
  EXPECT_EQ(Value(Control(u"RAS Active Time (tRAS)")), 38u);
  // The profile has filled in the cache only; the store keeps 0 until WriteAllSettings puts 1350
  // there.
  EXPECT_EQ(int{StoredSetup().DramVoltage}, 0);

  EXPECT_THAT(WriteAllSettings(), testing::IsEmpty());
  EXPECT_EQ(int{StoredSetup().DramVoltage}, 1350);
  HookLoadOptimalDefaults(nullptr);
  WriteAllSettings();
  // Comparing every byte also catches a question that the profile filled in and the defaults
  // forgot.
  EXPECT_TRUE(std::ranges::equal(BytesOf(StoredSetup()), BytesOf(factory)));
}

// The driver's own read of the store is the first block of that size.
TEST_F(BoardForms, AStoreThatCannotBeReadForWantOfMemoryGivesNoZerosAndIsNotOverwritten) {
  const BOARD_SETUP before = StoredSetup();
  const auto fail_first_read = [&] {
    // Fails one allocation. The first block of this size finds failed false, sets it and is
    // refused; the second finds it true and is granted. Blocks of other sizes never reach the
    // exchange, so they do not use up the failure.
    machine.memory.fail_if = [failed = false](size_t size) mutable {
      return size == sizeof(BOARD_SETUP) && !std::exchange(failed, true);
    };
  };
  fail_first_read();
  Buffer value;
  EXPECT_EQ(NvramReadVariable(VARIABLE_ID_SETUP, value), EFI_OUT_OF_RESOURCES);
  // The read above has used up the failure, so it is armed again.
  fail_first_read();
  EXPECT_EQ(StoreVariable(VARIABLE_ID_SETUP, BytesOf(uint8_t{1})), EFI_OUT_OF_RESOURCES);
  EXPECT_TRUE(std::ranges::equal(BytesOf(StoredSetup()), BytesOf(before)));
}

TEST_F(BoardForms, OnlyExistingOptionsAreOfferedForDeletion) {
  for (char16_t digit : {u'2', u'F'}) {
    // A minimal load option: attributes 1 (active), a path list of 4 bytes, the digit as a
    // null-terminated description, and the end node 7F FF 04 00 as the whole path.
    fake::Bytes option = {1, 0, 0, 0, 4, 0, static_cast<uint8_t>(digit), 0, 0, 0, 0x7F, 0xFF, 4, 0};
    machine.variables.Set(std::u16string(u"Boot000") + digit, kGlobalVariableGuid, option);
  }
  BuildPages();
  const CONTROL_INFO& question = Control(Question::DeleteBootOption);
  EXPECT_THAT(Options(question), ElementsAre(u"Choose an option", u"2", u"F"));
  // The row for 2 goes at once, without another BuildPages.
  Change(question, 2);
  EXPECT_THAT(Options(question), ElementsAre(u"Choose an option", u"F"));
}

}  // namespace
