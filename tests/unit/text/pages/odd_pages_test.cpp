#include "app/save/save_changes.h"
#include "refboard/forms/odd_forms.h"
#include "tests/unit/text/pages/text_setup_test.h"
#include "text/controls/text_page_menu.h"

namespace {

using namespace fake;
using testing::HasSubstr;
using testing::Not;

constexpr EFI_GUID kOddForms = Guid("AAAAAAAA-2222-3333-4444-555555555555");

struct RefusingDriver : refboard::FormsDriver {
  RefusingDriver() : FormsDriver(odd_forms::Forms()) {}

  EFI_STATUS OnCallback(const refboard::FormCallback& call) override {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_UNSUPPORTED;
    asked.push_back(call.question);
    return EFI_DEVICE_ERROR;
  }

  std::vector<EFI_QUESTION_ID> asked;
};

int gHotKeyPresses;
constexpr SetupHotKey kHotKeys[] = {{SCAN_F9, [] { ++gHotKeyPresses; }}};

struct OddTextPages : TextSetupTest {
  OddTextPages() {
    StartWithForms(odd_forms::Forms(), &driver);
    Open(kHotKeys);
    Show(Page(1, kOddForms));
  }

  static inline RefusingDriver driver;
};

TEST_F(OddTextPages, ANumberIsCheckedWholeAndARefusedOneKeepsTheOldValue) {
  const struct {
    const char16_t* prompt;
    const char16_t* keys;
    bool refused;
    uint64_t stored;
    const char* shown;
  } cases[] = {
      {u"Offset", u"300", true, 5, " 5"},
      {u"Offset", u"+", false, 35, " 35"},
      {u"Offset", u"+++", false, 95, " 95"},
      {u"Offset", u"1\b-42", false, 0xD6, " -42"},
      {u"Offset", u"1\b+5", false, 5, " 5"},
      {u"Mask", u"1gF", false, 0x1F, " 1f"},
      {u"Mask", u"80", true, 0x1F, " 1f"},
      {u"Mask", u"\b\b", false, 2, " 2"},
      {u"Serial", u"+", false, UINT64_MAX - 1, " 18446744073709551614"},
      {u"Serial", u"18446744073709551617", true, UINT64_MAX - 1, " 18446744073709551614"},
  };
  for (const auto& [prompt, keys, refused, stored, shown] : cases) {
    SCOPED_TRACE(Narrow(keys));
    const CONTROL_INFO& control = GoTo(prompt);
    Type(keys);
    if (refused) ExpectBox(u"Invalid Input Range");
    Press(kEnter);
    EXPECT_EQ(Value(control), stored);
    EXPECT_THAT(RowWith(prompt), HasSubstr(shown));
  }
  EXPECT_TRUE(gSettingsModified);
}

TEST_F(OddTextPages, LeavingANumberCommitsIt) {
  Type(u"17");
  Press(kDown);
  EXPECT_EQ(Value(Control(u"Offset")), 17u);
  EXPECT_EQ(Focused(), "Mask");
}

TEST_F(OddTextPages, AChoiceThatIsNoOptionIsRepairedAtFullWidth) {
  Change(Control(u"Wide"), 0x50001);
  Change(Control(u"Bare"), 0x50009);
  Draw();
  EXPECT_EQ(Value(Control(u"Wide")), 2u);
  EXPECT_EQ(Value(Control(u"Bare")), 3u);
}

TEST_F(OddTextPages, WhatTheDriverRefusesOrIsReadOnlyStaysAsItWas) {
  for (const char16_t* prompt : {u"Guarded", u"Fixed"}) {
    GoTo(prompt);
    Type(u"+");
    EXPECT_THAT(RowWith(prompt), HasSubstr("[Disabled]"));
  }
  GoTo(u"Refused");
  Press(kEnter);
  EXPECT_EQ(Form(), 1);
  GoTo(u"Deeper");
  Press(kEnter, 2);
  EXPECT_EQ(Form(), 3);
  using namespace odd_forms;
  EXPECT_THAT(driver.asked, testing::ElementsAre(Question::Guarded, Question::Refused, Question::Run));
}

TEST_F(OddTextPages, AnOrderedListShowsItsStoredPartFirstAndStoresEveryContainer) {
  const CONTROL_INFO& sequence = Control(u"Sequence");
  using Containers = std::array<uint8_t, 6>;
  const auto stored = [&] {
    Containers order{};
    EXPECT_EQ(CacheReadValue(sequence.VariableId, GetIfrVarOffset(sequence), order.size(), order.data()), EFI_SUCCESS);
    return order;
  };
  // A stale last container, which the padding of the new order clears.
  Containers order = {3, 1, 5, 0, 0, 9};
  ASSERT_EQ(CacheWriteValue(sequence.VariableId, GetIfrVarOffset(sequence), order.size(), order.data()), EFI_SUCCESS);
  GoTo(u"Sequence");
  const size_t row = console.Find(u"Sequence")->row;
  std::vector<std::string> shown;
  for (size_t i = 0; i < 5; ++i) shown.push_back(console.Row(row + i));
  EXPECT_THAT(shown, testing::ElementsAre(HasSubstr("[Cy]"), HasSubstr("[Ann]"), HasSubstr("[Ed]"), HasSubstr("[Di]"),
                                          HasSubstr("[Bob]")));
  Press(kEnter);
  // The first entry cannot go up; the key is taken all the same.
  EXPECT_EQ(Act({TextAction::Kind::Key, Key(u'+')}), EFI_SUCCESS);
  Type(u"-");
  Press(kEsc);
  EXPECT_EQ(stored(), (Containers{1, 3, 5, 4, 2, 0}));
}

TEST_F(OddTextPages, AnActionTakesOnlyTheTicksThatEndItsRefreshPeriod) {
  const std::pair<const char16_t*, std::vector<int>> cases[] = {{u"Run", {}}, {u"Poll", {4, 9, 14}}};
  for (const auto& [prompt, taken] : cases) {
    GoTo(prompt);
    TextControl& action = *List().FocusedControl();
    std::vector<int> consumed;
    for (int tick = 0; tick < 15; ++tick) {
      application->reader.action = {TextAction::Kind::Tick};
      if (action.HandleAction(application->reader) == EFI_SUCCESS) consumed.push_back(tick);
    }
    EXPECT_EQ(consumed, taken) << Narrow(prompt);
  }
}

TEST_F(OddTextPages, HomeAndEndStopAtARowTallerThanTheFrame) {
  Show(Page(2, kOddForms));
  for (const auto scan : {SCAN_END, SCAN_HOME, SCAN_UP, SCAN_HOME, SCAN_DOWN}) Press(ScanKey(scan));
  EXPECT_EQ(Form(), 2);
}

TEST_F(OddTextPages, TabsThatDoNotFitArePaged) {
  EXPECT_THAT(console.Row(1), testing::AllOf(HasSubstr("Second"), Not(HasSubstr("Third")), testing::EndsWith("►")));
  Press(kLeft);
  EXPECT_THAT(console.Row(1), testing::AllOf(HasSubstr("◄"), HasSubstr("Third"), Not(HasSubstr("Values"))));
  EXPECT_THAT(console.Row(1), Not(HasSubstr("►")));

  gPageMenuList = {{{kOddForms, 2}, {kOddForms, 1}}};
  application->RebuildPage(Page(1, kOddForms).PageIndex);
  Show(Page(1, kOddForms));
  EXPECT_THAT(console.Row(1), testing::MatchesRegex(" *Tall  Values"));
}

TEST_F(OddTextPages, HotKeysAndLockKeysNeverReachThePage) {
  Press(ScanKey(SCAN_F9, EFI_LEFT_SHIFT_PRESSED));
  Press(ScanKey(SCAN_F9));
  EXPECT_EQ(gHotKeyPresses, 1);
  Type(u"9");
  Press(kCapsLock);
  EXPECT_TRUE(application->HasPendingEdit());
}

TEST_F(OddTextPages, TheRootPageListsTheWaysOutAndGraphicalSetupTakesNumbersOver) {
  InstallGuiEditOverrides();
  Type(u"17+");
  Press(kEnter);
  EXPECT_EQ(Value(Control(u"Offset")), 5u);
  EXPECT_FALSE(console.Shows(u"Offset"));
  GetPageInfo(0)->Handle = gEngineHiiHandle;
  application->RebuildPage(0);
  Show(*GetPageInfo(0));
  Press(kDown, 2);
  EXPECT_TRUE(console.Shows(u"Reset Without Saving") && console.Shows(u"Save Data to NVRAM"));
}

}  // namespace
