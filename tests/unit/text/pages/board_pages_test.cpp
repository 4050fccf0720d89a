#include "engine/security/passwords.h"
#include "tests/support/forms_rig.h"
#include "tests/unit/text/pages/text_setup_test.h"
#include "text/pages/text_hot_click.h"

namespace {

using namespace fake;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;

constexpr EFI_FORM_ID kMain = 10004, kAdvanced = 10010, kExit = 10018, kFavorites = 10003, kDramTiming = 10423;

struct TextPages : TextSetupTest {
  TextPages() {
    machine.rtc.Set({.Year = 2024, .Month = 1, .Day = 31, .Hour = 0, .Minute = 30});
    StartBoard();
    Open();
    Show(Page(kMain));
  }

  // The scroll bar from top to bottom, with '#' for the thumb.
  std::string ScrollBar() const {
    std::string bar;
    for (size_t row = 3; row < 28; ++row) {
      const size_t glyph = std::u16string_view(u"▲▼█░").find(console.At({65, row}).character);
      bar += glyph < 4 ? "^v#."[glyph] : ' ';
    }
    return bar;
  }
};

TEST_F(TextPages, TabsGoRoundAndEscLeadsBackFromASubForm) {
  // The title line names the page; a page without a title of its own shows setup's.
  EXPECT_THAT(console.Row(0), MatchesRegex(" *Main"));
  EXPECT_EQ(console.At({console.Row(1).find(" Main "), 1}).attribute, EFI_BACKGROUND_LIGHTGRAY | EFI_BLUE);
  application->CurrentPage()->record.Title = 0;
  Draw();
  EXPECT_THAT(console.Row(0), HasSubstr("Koru Setup"));
  Press(kLeft);
  EXPECT_EQ(Form(), kFavorites);
  Press(kLeft);
  EXPECT_EQ(Form(), kExit);
  Press(kRight, 4);
  ASSERT_EQ(Form(), kAdvanced);

  GoTo(u"SATA Configuration");
  Press(kEnter);
  const EFI_FORM_ID sub_form = Form();
  EXPECT_NE(sub_form, kAdvanced);
  EXPECT_THAT(console.Row(0), MatchesRegex(" *SATA Configuration"));
  EXPECT_THAT(console.Row(1), MatchesRegex(" *Advanced"));
  Press(kRight);
  EXPECT_EQ(Form(), sub_form);
  Press(kEsc);
  EXPECT_EQ(Form(), kAdvanced);
  EXPECT_EQ(Focused(), "SATA Configuration");
}

TEST_F(TextPages, EveryPageKeepsItsFocusInViewOnBothScreens) {
  for (const bool narrow : {false, true}) {
    if (narrow) {
      EndTextApplication(true);
      console.SetModes({{80, 25}});
      Open();
    }
    for (uint32_t index = 1; index < GetPageCount(); ++index) {
      if (!application->Page(index)) continue;
      Show(*GetPageInfo(index));
      for (const auto scan : {SCAN_UP, SCAN_DOWN, SCAN_END, SCAN_PAGE_UP, SCAN_PAGE_DOWN, SCAN_HOME}) {
        Press(ScanKey(scan));
        const TextControl* control = List().FocusedControl();
        if (!control || List().controls.size() < 2) continue;
        EXPECT_GE(*List().focus, List().first_visible) << Form();
        EXPECT_LE(*List().focus, List().last_visible) << Form();
        EXPECT_LT(control->row + control->height, List().layout.top + List().layout.height) << Form();
      }
    }
  }
}

TEST_F(TextPages, TheThumbFollowsALongPageAndTheFocusGoesRound) {
  EXPECT_THAT(ScrollBar(), MatchesRegex(" *"));
  Show(Page(kDramTiming));
  const std::string first = Focused();
  EXPECT_THAT(ScrollBar(), MatchesRegex("\\^#+\\.+v"));
  Press(kUp);
  const std::string last = Focused();
  EXPECT_THAT(ScrollBar(), MatchesRegex("\\^\\.+#+v"));
  Press(kDown);
  EXPECT_EQ(Focused(), first);
  Press(ScanKey(SCAN_END));
  EXPECT_EQ(Focused(), last);
}

TEST_F(TextPages, AChoiceIsPickedFromItsPopupOrStepped) {
  const CONTROL_INFO& mode = GoTo(u"SATA Mode");
  EXPECT_TRUE(console.Shows(HiiText(mode.Handle, GetIfrHelpToken(mode.IfrOp)).substr(0, 12)));
  const auto options = GetIfrOptionList(mode).options;
  Press(kEnter);
  Press(kDown);
  Press(kEsc);
  EXPECT_EQ(Value(mode), options[0].value);
  Press(kEnter);
  Press(kDown);
  Press(kEnter);
  EXPECT_EQ(Value(mode), options[1].value);
  EXPECT_THAT(RowWith(u"SATA Mode"), HasSubstr("[RAID]"));
  Type(u"--");
  EXPECT_EQ(Value(mode), options.back().value);
}

TEST_F(TextPages, AnOrderedListIsRearrangedByKeysOrByDragging) {
  GoTo(u"Power-on Order");
  const BOARD_SETUP before = CachedSetup();
  Press(kEnter);
  Type(u"+-");
  Press(kEsc);
  EXPECT_EQ(CachedSetup().PowerOnOrder[0], before.PowerOnOrder[1]);
  EXPECT_EQ(CachedSetup().PowerOnOrder[1], before.PowerOnOrder[0]);

  Press(kEnter);
  TextControl& list = *List().FocusedControl();
  const TextPosition title = *console.Find(u" Power-on Order ─");
  for (const uint32_t row : {2, 1}) {
    application->reader.action = {
        .kind = TextAction::Kind::Click,
        .pointer = {uint32_t(title.row) + row, uint32_t(title.column), PointerEventType::LeftDown}};
    list.HandleAction(application->reader);
  }
  Press(kEnter);
  EXPECT_THAT(CachedSetup().PowerOnOrder, testing::ElementsAreArray(before.PowerOnOrder));
}

TEST_F(TextPages, AStringAndAPasswordAreStoredAtFullWidth) {
  GoTo(u"Asset Tag");
  keyboard.Type(u"LAB-7").Press(kEnter);
  Press(kEnter);
  EXPECT_THAT(RowWith(u"Asset Tag"), HasSubstr("LAB-7"));
  keyboard.Type(u"junk").Press(kEsc);
  Press(kEnter);
  EXPECT_EQ(Ucs2FieldText(BytesOf(CachedSetup().AssetTag)), u"LAB-7");

  const CONTROL_INFO& password = GoTo(u"Administrator Password");
  keyboard.Type(u"secret").Press(kEnter).Type(u"secret").Press(kEnter);
  Press(kEnter);
  const SecretBuffer expected = CopyAndEncodePassword(u"SECRET", GetIfrQuestionWidth(password.IfrOp));
  std::vector<uint8_t> stored(expected.size());
  CacheReadValue(password.VariableId, GetIfrVarOffset(password), stored.size(), stored.data());
  EXPECT_THAT(stored, testing::ElementsAreArray(expected.begin(), expected.end()));
}

TEST_F(TextPages, ASteppedDateIsRepairedOrLeftAsItWas) {
  GoTo(u"System Date");
  const struct {
    EFI_TIME from;
    size_t tabs;
    char16_t key;
    const char* shown;
  } cases[] = {
      {{2024, 1, 31}, 0, '+', "[Thursday 02/01/2024]"}, {{2024, 3, 31}, 0, '-', "[Thursday 02/29/2024]"},
      {{2023, 2, 1}, 1, '-', "[Tuesday 02/28/2023]"},   {{9999, 5, 31}, 2, '+', "[Monday 05/31/9999]"},
      {{1900, 5, 31}, 2, '-', "[Thursday 05/31/1900]"},
  };
  for (const auto& [from, tabs, key, shown] : cases) {
    machine.rtc.Set(from);
    Press(kTab, tabs);
    Press(Key(key));
    Press(kTab, 3 - tabs);
    EXPECT_THAT(RowWith(u"System Date"), HasSubstr(shown));
  }
}

TEST_F(TextPages, TypedDigitsShiftInAndOnlyAValidClockValueIsKept) {
  GoTo(u"System Date");
  Press(kTab, 2);
  Type(u"2031");
  Press(kDown);
  EXPECT_EQ(machine.rtc.Now().Year, 2031);
  ASSERT_EQ(Focused(), "System Time");
  Type(u"25");
  EXPECT_THAT(RowWith(u"System Time"), HasSubstr("[25:30:"));
  Press(kEnter);
  Type(u"45");
  Press(kEsc);
  EXPECT_THAT(RowWith(u"System Time"), HasSubstr("[00:30:"));
  Press(Key(CHAR_TAB, EFI_LEFT_SHIFT_PRESSED));
  Type(u"-");
  EXPECT_EQ(machine.rtc.Now().Hour, 23);
}

TEST_F(TextPages, AContradictionHoldsTheUserOnThePage) {
  const CONTROL_INFO& frequency = Control(u"Switching Frequency (kHz)");
  Show(*GetPageInfo(frequency.PageIndex));
  const EFI_FORM_ID form = Form();
  Change(Control(u"Spread Spectrum"), 1);
  Change(frequency, 500);
  ExpectBox(u"Spread spectrum works only");
  Press(kEsc);
  EXPECT_EQ(Form(), form);
}

TEST_F(TextPages, TheLegendsLinesAnswerClicks) {
  const CONTROL_INFO& mode = GoTo(u"SATA Mode");
  const uint64_t before = Value(mode);
  Type(u"+");
  EXPECT_EQ(Click(70, 5), EFI_SUCCESS);
  EXPECT_EQ(Click(70, 15), EFI_UNSUPPORTED);
  ExpectBox(u"Load Previous Values");
  Click(70, console.Find(u"F2: Previous")->row);
  EXPECT_EQ(Value(mode), before);
  Click(70, console.Find(u"ESC: Exit")->row);
  EXPECT_EQ(Form(), kAdvanced);
  ExpectBox(u"Quit without saving", kEsc);
  Click(10, 10, PointerEventType::RightClick);
  EXPECT_FALSE(application->exit);
  ExpectBox(u"Save configuration and exit");
  Click(70, console.Find(u"F4: Save")->row);
  EXPECT_TRUE(application->exit && gSettingsSaved);
}

TEST_F(TextPages, AnotherDriversFormComesAndGoesBetweenActionsButNotDuringAnEdit) {
  static ScriptedFormDriver driver(9);
  GoTo(u"SATA Mode");
  Press(kEnter);
  const size_t pages = application->pages.size();
  driver.Publish(ScriptedFormDriver::WithStore({ifr::Form(77, {})}));
  Press(kDown);
  EXPECT_EQ(application->pages.size(), pages);
  Press(kEsc);
  ASSERT_EQ(application->pages.size(), pages + 1);
  EXPECT_EQ(Focused(), "SATA Mode");

  Show(*GetPageInfo(pages));
  driver.Withdraw();
  Act({TextAction::Kind::Tick});
  EXPECT_NE(Form(), 77);
  EXPECT_FALSE(application->Page(pages));
}

}  // namespace
