#include "gui/controls/edit_box.h"

#include "gui/containers/vertical_list_container.h"
#include "platform/uefi/on_screen_keyboard.h"
#include "tests/unit/gui/containers/container_fixture.h"

namespace {

std::function<void()> on_invalid_input;
int invalid_inputs = 0;
bool reports_password = false;

}  // namespace

// The linker puts these two in place of the application's: see containers.cmake.
extern "C" void __wrap__Z23ShowInvalidInputMessageP10LayoutItem(LayoutItem*) {
  ++invalid_inputs;
  if (on_invalid_input) on_invalid_input();
}

extern "C" bool __wrap__Z20ReportsTypedPasswordPK10LayoutItem(const LayoutItem*) { return reports_password; }

namespace {

using enum Property;
using testing::ElementsAre;
using testing::IsEmpty;

class EditBox : public ContainerFixture {
 protected:
  CEditBox& Make(ValueKind kind, Constraints limits, ValueData value, Properties properties) {
    properties.insert(properties.begin(), {{Width, 200}, {Height, 30}, {Focusable, true}});
    auto& box = Add<CEditBox>(list_, properties);
    box.SetConstraints(limits);
    box.SetValueKind(kind);
    box.SetValueData(value);
    below_ = &AddButton(list_);
    Focus(box);
    return box;
  }
  CEditBox& Number(ValueKind kind, NumericRange range, uint64_t value, Properties properties = {}) {
    return Make(kind, range, ValueData::FromNumber(value), properties);
  }
  CEditBox& Text(ValueKind kind, TextLimits limits, std::u16string_view value, Properties properties = {}) {
    return Make(kind, limits, ValueData::FromText(value), properties);
  }
  void Retype(CEditBox& box, std::u16string_view text) {
    Press(fake::kBackspace, box.GetText().size());
    Type(text);
  }

  CControl& list_ = Add<CVerticalListContainer>(Page(), {{Width, 400}, {Height, 760}});
  CButton* below_ = nullptr;
};

constexpr NumericRange kTenToTwoHundred = {10, 200, 5, DisplayMode::Unsigned};
constexpr uint64_t Negative(uint64_t magnitude) { return 0 - magnitude; }

TEST_F(EditBox, EnterReportsANumberInRangeAndRefusesAnyOther) {
  const struct {
    ValueKind kind;
    NumericRange range;
    std::u16string typed;
    std::optional<uint64_t> reported;
    std::u16string shown;
  } cases[] = {
      {ValueKind::U8, kTenToTwoHundred, u"12", 10, u"10"},
      {ValueKind::U8, kTenToTwoHundred, u"7", {}, u"20"},
      {ValueKind::U8, kTenToTwoHundred, u"266", {}, u"20"},  // 10 when narrowed to a byte.
      {ValueKind::U8, {0, 99, 1, DisplayMode::Unsigned}, u"", {}, u"20"},
      {ValueKind::I32, {Negative(7), 100, 5, DisplayMode::Signed}, u"4", 3, u"3"},
      {ValueKind::I8, {0x9C, 50, 1, DisplayMode::Signed}, u"5", 5, u"5"},
      {ValueKind::U16, {0, 0xFFF, 0, DisplayMode::Hex}, u"aGb", 0xAB, u"AB"},
      {ValueKind::U32, {0, UINT32_MAX, 1, DisplayMode::Unsigned}, u"4294967295", UINT32_MAX, u"4294967295"},
      {ValueKind::U64, {0, UINT64_MAX, 1, DisplayMode::Unsigned}, u"18446744073709551616", {}, u"20"},
      {ValueKind::U8, {0, 0, 1, DisplayMode::Unsigned}, u"00", 0, u"0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    invalid_inputs = 0;
    auto& box = Number(c.kind, c.range, 20);
    Retype(box, c.typed);
    Press(fake::kEnter);
    EXPECT_EQ(TakeNumbers(), c.reported ? std::vector{*c.reported} : std::vector<uint64_t>{});
    EXPECT_EQ(invalid_inputs, !c.reported);
    EXPECT_EQ(box.GetLabel().GetText(), c.shown);
  }
}

TEST_F(EditBox, PlusAndMinusStopAtTheLimitsAndWaitForEnter) {
  auto& box = Number(ValueKind::U8, kTenToTwoHundred, 195);
  Type(u"++");
  EXPECT_EQ(box.GetLabel().GetText(), u"200");
  EXPECT_THAT(TakeNumbers(), IsEmpty());
  Press(fake::kEnter);
  EXPECT_THAT(TakeNumbers(), ElementsAre(200));

  Number(ValueKind::U64, {0, UINT64_MAX, 2, DisplayMode::Unsigned}, UINT64_MAX - 1, {{AutoCommit, true}});
  Type(u"+");
  Number(ValueKind::I8, {Negative(1), 5, 1, DisplayMode::Signed}, 0, {{AutoCommit, true}});
  Type(u"--");
  EXPECT_THAT(TakeNumbers(), ElementsAre(UINT64_MAX - 1, Negative(1), Negative(1)));
}

TEST_F(EditBox, AutoCommitReplacesTheValueAndReportsItOnceWhenTheUserGoesElsewhere) {
  auto& box = Number(ValueKind::U8, kTenToTwoHundred, 195, {{AutoCommit, true}});
  Type(u"25");
  Press(fake::kDown);
  EXPECT_THAT(TakeNumbers(), ElementsAre(25));

  Click(box);
  Type(u"30");
  ClickAt({900, 700});
  EXPECT_THAT(TakeNumbers(), ElementsAre(30));

  Retype(box, u"");
  Press(fake::kDown);
  EXPECT_EQ(box.GetLabel().GetText(), u"30");
  EXPECT_EQ(invalid_inputs, 0);
}

TEST_F(EditBox, ARefusalWhileTheFocusLeavesShowsOneMessageThoughItTakesTheFocusBack) {
  auto& box = Number(ValueKind::U8, kTenToTwoHundred, 195, {{AutoCommit, true}});
  on_invalid_input = [&] {
    CEventLoop::Instance().ClearFocusChains();
    box.RegisterFocusable();
    below_->RegisterFocusable();
    CEventLoop::Instance().SetFocus(box.GetView());
  };
  Type(u"3");
  Press(fake::kDown);
  EXPECT_EQ(invalid_inputs, 1);
  EXPECT_EQ(box.GetLabel().GetText(), u"195");
  EXPECT_NE(box.IsFocused(), below_->IsFocused());
}

TEST_F(EditBox, TextKeepsToItsLengthsAndTakesNoControlCharacters) {
  auto& box = Text(ValueKind::Text, {1, 5}, u"old");
  Retype(box, u"");
  Press(fake::kEnter);
  EXPECT_EQ(box.GetText(), u"old");
  Retype(box, u"a +");
  Press(fake::Key(CHAR_TAB, EFI_LEFT_SHIFT_PRESSED));
  Type(u"k1xyz");
  Press(fake::kEnter);
  const auto reports = Take(ITEM_EVENT_ACTIVATE);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].text, u"a +k1");
}

TEST_F(EditBox, PlusAndMinusCommitAnAutoCommitTextWithTheirFlag) {
  Text(ValueKind::Text, {0, 8}, u"Auto", {{AutoCommit, true}});
  std::vector<uint64_t> flags;
  on_activate_ = [&] { flags.push_back(gEditCommitFlags); };
  Type(u"+-");
  Press(fake::kEnter);
  EXPECT_THAT(flags, ElementsAre(1, 2, 0));
}

TEST_F(EditBox, NothingIsTypedWithoutAValueOrRoomOrWhenDisabled) {
  auto& no_value = Make(ValueKind::Text, TextLimits{0, 8}, {}, {{AutoCommit, true}});
  Type(u"a+ ");
  auto& no_room = Text(ValueKind::Text, {0, 0}, u"", {{AutoCommit, true}});
  Type(u"a+ ");
  auto& disabled = Text(ValueKind::Text, {0, 8}, u"", {{AutoCommit, true}});
  disabled.SetState(ControlState::Disabled);
  Type(u"a+ \r");
  for (CEditBox* box : {&no_value, &no_room, &disabled}) EXPECT_EQ(box->GetText(), u"");
  EXPECT_THAT(Take(ITEM_EVENT_ACTIVATE), IsEmpty());
}

TEST_F(EditBox, APasswordOffersEachKeyAndIsNeverShown) {
  auto& box = Text(ValueKind::Password, {0, 4}, u"pw");
  std::u16string offered;
  on_event_ = [&](ItemEvent, const ItemArgument& argument) {
    if (!argument.character) return;
    offered += *argument.character;
    if (*argument.character == u'x') *argument.character = kRefusedCharacter;
  };
  Retype(box, u"");
  Focus(*below_);
  EXPECT_EQ(box.GetLabel().GetText(), u"**");

  Focus(box);
  Type(u"x -z");
  EXPECT_EQ(offered, u"\b\bx -");
  EXPECT_EQ(box.GetText(), u"pw -");
  EXPECT_EQ(box.GetLabel().GetText(), u"****");
  Press(fake::kEnter);
  EXPECT_TRUE(below_->IsFocused());
  EXPECT_THAT(Take(ITEM_EVENT_ACTIVATE), IsEmpty());
}

TEST_F(EditBox, AnAutoCommitPasswordIsReportedOnceAndLeavesTheFocusWhereTheUserSentIt) {
  reports_password = true;
  auto& above = AddButton(list_);
  auto& box = Text(ValueKind::Password, {0, 8}, u"", {{AutoCommit, true}});
  Type(u"+a\r");
  EXPECT_TRUE(below_->IsFocused());
  Focus(box);
  Type(u"b");
  Press(fake::kUp);
  EXPECT_TRUE(above.IsFocused());
  EXPECT_FALSE(below_->IsFocused());
  const auto reports = Take(ITEM_EVENT_ACTIVATE);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].text, u"+a");
}

TEST_F(EditBox, AClickBringsUpTheOnScreenKeyboardWithTheKeysThatTheValueNeeds) {
  static OskMode mode;
  static ON_SCREEN_KEYBOARD_PROTOCOL keyboard = {};
  const auto succeed = [](auto...) { return EFI_SUCCESS; };
  keyboard.Start = keyboard.Stop = succeed;
  keyboard.SetPosition = succeed;
  keyboard.SetPointer = succeed;
  keyboard.SetGraphicsOutput = succeed;
  keyboard.GetPicture = succeed;
  keyboard.Show = [](auto* self) { return self->Shown = true, EFI_SUCCESS; };
  keyboard.Hide = [](auto* self) { return self->Shown = false, EFI_SUCCESS; };
  keyboard.SetMode = [](auto*, OskMode chosen) { return mode = chosen, EFI_SUCCESS; };
  keyboard.GetSize = [](auto*, uint32_t* width, uint32_t* height) { return *width = *height = 50, EFI_SUCCESS; };
  keyboard.GetPosition = [](auto*, uint32_t, uint32_t* top, uint32_t* left) { return *top = *left = 600, EFI_SUCCESS; };
  machine_.protocols.Install(&keyboard);

  Click(Number(ValueKind::U8, kTenToTwoHundred, 20));
  EXPECT_EQ(std::pair(keyboard.Shown, mode), std::pair(true, OskMode::Numeric));
  Press(fake::kEnter);
  EXPECT_EQ(std::pair(keyboard.Shown, mode), std::pair(false, OskMode::Default));
  Click(Number(ValueKind::U8, {0, 255, 1, DisplayMode::Hex}, 20));
  EXPECT_EQ(std::pair(keyboard.Shown, mode), std::pair(true, OskMode::Full));
  Click(Text(ValueKind::Password, {0, 8}, u""));
  EXPECT_EQ(std::pair(keyboard.Shown, mode), std::pair(true, OskMode::Full));
  ClickAt({900, 100});
  EXPECT_FALSE(keyboard.Shown);
}

TEST_F(EditBox, SurvivesACallbackThatDestroysItsPage) {
  Number(ValueKind::U8, kTenToTwoHundred, 20, {{AutoCommit, true}});
  on_activate_ = [&] { list_.GetView()->Destroy(); };
  Type(u"++");
  EXPECT_THAT(TakeNumbers(), ElementsAre(25));
}

}  // namespace
