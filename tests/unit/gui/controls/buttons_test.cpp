/*
 * Drives the clickable controls with a simulated pointer and keyboard and compares the reports,
 * pictures, colours and geometry that follow. A typed suite first puts the same clicks and keys to
 * seven classes, to check that a disabled control is silent and that a callback may destroy the
 * page. The later tests take one class at a time, mostly by giving each look its own number and
 * reading those numbers back through InEveryLook. Reports pile up until TakeReports empties them,
 * so each check covers what happened since the one before.
 */
#include "engine/engine_state.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/languages.h"
#include "gui/controls/animated_image.h"
#include "gui/controls/button.h"
#include "gui/controls/clock.h"
#include "gui/controls/image_button.h"
#include "gui/controls/item_button.h"
#include "gui/controls/link_item.h"
#include "gui/controls/popup_choice.h"
#include "gui/controls/toggle_switch.h"
#include "gui/text_label.h"
#include "tests/unit/gui/controls/control_fixture.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using enum Property;

// The number stays empty, so an activation that carries one, such as a request from a row's
// trailing icon, does not compare equal to this.
constexpr Reported kActivated = {ITEM_EVENT_ACTIVATE};
constexpr Reported kFocusGained = {ITEM_EVENT_FOCUS_GAINED, 1};
constexpr Reported kFocusLost = {ITEM_EVENT_FOCUS_LOST, 0};
constexpr Reported kEntered = {ITEM_EVENT_POINTER_ENTER, 0};
constexpr Reported kLeft = {ITEM_EVENT_POINTER_LEAVE, 1};

// The last digit tells the look: 1 normal, 2 focused, 3 focused and hovered, 4 hovered, 5
// disabled, 6 focus-marked. The tens tell the property, so a mixed-up value shows in a failure.
// The focused background is 0xC with full alpha, because the marked look changes just the alpha.
const std::vector<PropertyRecord> kColourful = {
    {TextColour, 1},
    {FocusedTextColour, 2},
    {HoverFocusedTextColour, 3},
    {HoverTextColour, 4},
    {DisabledTextColour, 5},
    {FocusMarkedTextColour, 6},
    {Background, 11},
    {FocusedBackground, 0xFF00000C},
    {HoverFocusedBackground, 13},
    {HoverBackground, 14},
    {DisabledBackground, 15},
    {Icon, 21},
    {FocusedIcon, 22},
    {HoverFocusedIcon, 23},
    {HoverIcon, 24},
    {DisabledIcon, 25},
    {LabelBackground, 31},
    {FocusedLabelBackground, 32},
    {Property::ButtonLayout, ::ButtonLayout::IconLeft},
};

// Puts a control into the focus-marked look. It is used after InEveryLook, which leaves the
// control disabled, so the state has to go back to normal first.
void Mark(CControl& control) {
  control.SetState(ControlState::Normal);
  control.GetView()->SetFocusMarked(true);
  control.UpdateHover();
}

// Every class that reports a click, driven alike.
template <typename T>
struct Clickable : ControlFixture {
  // Focusing may report something itself, so the reports are emptied before the control is handed
  // over.
  T& AddFocused() {
    T& control = Add<T>({});
    Focus(control);
    TakeReports();
    return control;
  }
  // Covers the inputs that the classes answer to between them: both ends, since a switch ignores
  // the half that is already on and a row has an icon at its right, and the keys for activation
  // and for the two row requests.
  void OperateEveryWay(T& control) {
    // The bounds are copied once, because the first click may destroy the control and it must not
    // be touched after that.
    const Rect bounds = control.GetView()->GetBounds();
    for (int32_t x : {bounds.left + 5, bounds.right - 5}) ClickAt({x, bounds.top + 20});
    for (const KEY_RECORD& key : {fake::kEnter, fake::ScanKey(SCAN_F4), fake::ScanKey(SCAN_DELETE)}) Press(key);
  }
  // Counts the activations since the last call, and drops the other reports along with them.
  size_t Activations() {
    const auto reports = TakeReports();
    return std::count_if(reports.begin(), reports.end(), [](auto r) { return r.event == ITEM_EVENT_ACTIVATE; });
  }
};
using ClickableClasses =
    testing::Types<CButton, CImageButton, CItemButton, CLinkItem, CToggleSwitch, CClock, CAnimatedImage>;
// The fixture is a dependent base in a typed test, so its members are reached through this->.
TYPED_TEST_SUITE(Clickable, ClickableClasses);

TYPED_TEST(Clickable, DoesNothingOnceDisabledThoughItKeepsTheFocus) {
  auto& control = this->AddFocused();
  this->OperateEveryWay(control);
  // Without this check a class that answers to none of the inputs would pass the test for silence
  // below.
  EXPECT_GT(this->Activations(), 1u);
  control.SetState(ControlState::Disabled);
  this->OperateEveryWay(control);
  EXPECT_EQ(this->Activations(), 0u);
}

TYPED_TEST(Clickable, SurvivesACallbackThatDestroysItsPage) {
  auto& control = this->AddFocused();
  // The page goes while the control is still in the middle of reporting, so nothing after the
  // callback may use the control's members.
  this->on_report_ = [this](Reported report) {
    if (report.event == ITEM_EVENT_ACTIVATE) this->Page()->Destroy();
  };
  this->OperateEveryWay(control);
  // Gives timers and animations that the control had started the time to run after its end.
  this->Wait(500);
  // The first report takes the page away, so the inputs that are left find nothing to activate.
  EXPECT_EQ(this->Activations(), 1u);
}

using Button = ControlFixture;

TEST_F(Button, ReportsFocusPointerAndActivationInOrder) {
  auto& button = Add<CButton>({{ReportPointer, true}});
  auto& other = Add<CControl>({{Top, 300}});
  Focus(other);
  Click(button);
  // A leave is expected twice: here ahead of the activation, and below ahead of the loss of focus.
  EXPECT_THAT(TakeReports(), ElementsAre(kEntered, kFocusGained, kLeft, kActivated));
  Focus(other);
  EXPECT_THAT(TakeReports(), ElementsAre(kLeft, kFocusLost));
}

TEST_F(Button, ActivatedByTheFocusItIgnoresClicksButNotEnter) {
  auto& button = Add<CButton>({{ActivateOnFocus, true}});
  Focus(button);
  // The activation takes the place of the focus report, which is why it stands alone.
  EXPECT_THAT(TakeReports(), ElementsAre(kActivated));
  Click(button);
  EXPECT_THAT(TakeReports(), IsEmpty());
  Press(fake::kEnter);
  EXPECT_THAT(TakeReports(), ElementsAre(kActivated));
}

TEST_F(Button, IsSilentWhenNotFocusableUnlessAskedAndAlwaysWithoutAnItem) {
  auto& silent = Add<CButton>({});
  auto& asked = Add<CButton>({{Top, 300}, {ActivateWhenNotFocusable, true}, {ReportPointer, true}});
  for (CButton* button : {&silent, &asked}) {
    button->SetFocusable(false);
    // The silent button adds nothing. The other gives one plain activation, without pointer
    // reports although ReportPointer is set.
    Click(*button);
  }
  asked.SetItem(nullptr);
  Click(asked);
  EXPECT_THAT(TakeReports(), ElementsAre(kActivated));
}

TEST_F(Button, EachLookHasItsColoursAndIcon) {
  auto& button = Add<CButton>(kColourful, u"Ok");
  const auto look = [&] {
    return std::vector{button.GetTextView()->GetSecondColour(), button.GetView()->GetBackgroundColour(),
                       PictureOn(button.GetIconView()), button.GetTextView()->GetBackgroundColour()};
  };
  using Row = std::vector<uint32_t>;
  // The style has no hover colour for the label's background, so it follows the focus alone: 32 in
  // the two focused looks and 31 in the rest.
  EXPECT_THAT(InEveryLook(button, look), ElementsAre(Row{1, 11, 21, 31}, Row{2, 0xFF00000C, 22, 32}, Row{3, 13, 23, 32},
                                                     Row{4, 14, 24, 31}, Row{5, 15, 25, 31}));
  Mark(button);
  // The mark keeps the focused icon and label background, has a text colour of its own, and shows
  // the focused background 0xFF00000C with its alpha cut to 0x14.
  EXPECT_EQ(look(), (Row{6, 0x1400000C, 22, 32}));

  // Greyed is a matter of looks: the button wears the disabled colours yet still activates. The
  // label's background is 32 because the click has focused it, and that focus is also why the
  // reports are searched rather than matched whole.
  button.SetGreyed(true);
  TakeReports();
  Click(button);
  EXPECT_EQ(look(), (Row{5, 15, 25, 32}));
  EXPECT_THAT(TakeReports(), Contains(kActivated));
}

TEST_F(Button, AStatePictureStandsInForTheBackground) {
  auto& button = Add<CButton>({{FocusedImage, 2}, {HoverImageFile, &kPictureFile}, {FocusedBackground, 12}});
  // No picture is given for focus and hover together, so the focused one, 2, stays. None is given
  // for disabled either, so the file's picture from the hover look remains.
  EXPECT_THAT(InEveryLook(button, [&] { return PictureOn(button.GetLabelView()); }),
              ElementsAre(0, 2, 2, kPictureFileColour, kPictureFileColour));
  EXPECT_EQ(button.GetView()->GetBackgroundColour(), 0u);
  // The normal look has no picture, and going back to it must clear the last one.
  button.SetState(ControlState::Normal);
  EXPECT_EQ(PictureOn(button.GetLabelView()), 0u);
}

TEST_F(Button, LaysOutIconAndText) {
  using Layout = ::ButtonLayout;
  // With FitSize off the text keeps the width that it is given.
  const struct {
    // With the icon at the left, the label starts at 2 + 24 + 3 = 29, and 29 + 100 + 4 gives the
    // width of 133. Without FitLabel the button stays 100 wide and the label gets the rest, 100 -
    // 29 = 71. An icon at the side is centred in the height, (40 - 24) / 2 = 8; one above is
    // centred in the width, (100 - 24) / 2 = 38.
    Layout layout;
    bool fit;
    int32_t width;
    Point icon;
    Point label;
    int32_t label_width;
  } cases[] = {
      {Layout::TextOnly, true, 100, {0, 0}, {0, 0}, 100},    {Layout::IconLeft, true, 133, {2, 8}, {29, 0}, 100},
      {Layout::IconRight, true, 133, {105, 8}, {2, 0}, 100}, {Layout::IconLeft, false, 100, {2, 8}, {29, 0}, 71},
      {Layout::IconRight, false, 100, {76, 8}, {2, 0}, 71},  {Layout::IconAbove, true, 100, {38, 0}, {0, 24}, 100},
  };
  const auto place = [](const CView* view) { return Point{view->GetLeft(), view->GetTop()}; };
  for (const auto& c : cases) {
    // Names the failing row by its index, since the checks are the same for each.
    SCOPED_TRACE(&c - cases);
    auto& button = Add<CButton>({{Property::ButtonLayout, c.layout},
                                 {FitLabel, c.fit},
                                 {FitSize, false},
                                 {TextWidth, 100},
                                 {IconSize, 24},
                                 {Icon, 1}},
                                u"Ok");
    EXPECT_EQ(button.GetView()->GetWidth(), c.width);
    EXPECT_EQ(place(button.GetIconView()), c.icon);
    EXPECT_EQ(place(button.GetLabelView()), c.label);
    EXPECT_EQ(button.GetLabelView()->GetWidth(), c.label_width);
    EXPECT_EQ(button.GetLabel().GetText(), u"Ok");
  }
}

TEST_F(Button, FittingItsHeightItGrowsWithWrappedText) {
  auto& button = Add<CButton>({{Width, 80}, {Height, 20}, {FitHeight, true}}, u"one two three four five");
  EXPECT_GT(button.GetTextView()->GetHeight(), 48);
  EXPECT_GE(button.GetView()->GetHeight(), button.GetTextView()->GetHeight());
}

using ItemButton = ControlFixture;

TEST_F(ItemButton, TellsItsTwoRequestsApart) {
  // The item carries both requests as activations, so the number is all that tells them apart.
  constexpr Reported kTrailing = {ITEM_EVENT_ACTIVATE, kTrailingAction};
  constexpr Reported kAlternate = {ITEM_EVENT_ACTIVATE, kAlternateAction};
  Focus(Add<CItemButton>({}, u"Row"));
  Press(fake::kEnter);
  // The row ends at x = 300 and its trailing area is the last 22 pixels, so 277 is still the row
  // and 278 the icon. The left button counts on the icon and the middle one on the row; the
  // crossed pairs here, and Enter, ask for nothing.
  ClickAt({277, 120});
  ClickAt({278, 120}, MOUSE_BUTTON_MIDDLE);
  EXPECT_THAT(TakeReports(), IsEmpty());
  ClickAt({278, 120});
  // Delete does from the keyboard what a left click on the icon does, and F4 what a middle click
  // on the row does.
  Press(fake::ScanKey(SCAN_DELETE));
  ClickAt({277, 120}, MOUSE_BUTTON_MIDDLE);
  Press(fake::ScanKey(SCAN_F4));
  EXPECT_THAT(TakeReports(), ElementsAre(kTrailing, kTrailing, kAlternate, kAlternate));
}

TEST_F(ItemButton, EachLookHasItsColoursAndOnlyThePointerShowsTheTrailingIcon) {
  auto style = kColourful;
  style.insert(style.end(), {{TrailingIcon, 41}, {HoverTrailingIcon, 42}, {FitLabel, true}, {FitSize, false}});
  auto& row = Add<CItemButton>(style, u"Row");
  const auto look = [&] {
    return std::vector<uint32_t>{row.GetTextView()->GetSecondColour(), PictureOn(row.GetIconView()),
                                 PictureOn(row.GetTrailingView()), row.GetLabelView()->GetAlpha()};
  };
  using Row = std::vector<uint32_t>;
  // A hovered row uses the hover icon 24 even while focused, so 23 never appears. The last look
  // keeps the trailing icon because InEveryLook disables the row before it moves the pointer away.
  EXPECT_THAT(InEveryLook(row, look), ElementsAre(Row{1, 21, 0, 255}, Row{2, 22, 0, 255}, Row{3, 24, 41, 255},
                                                  Row{4, 24, 41, 255}, Row{5, 25, 41, 255}));
  Mark(row);
  // Unlike a plain button, a marked row keeps the focused text colour and instead fades its label
  // to an alpha of 100.
  EXPECT_EQ(look(), (Row{2, 22, 0, 100}));

  // Hovering must also lift the faded label back to full alpha. The trailing icon's bounds are
  // read after that, when the icon is showing.
  Hover(row);
  const Rect icon = row.GetTrailingView()->GetBounds();
  MoveTo({icon.left + 5, icon.top + 5});
  EXPECT_EQ(look(), (Row{4, 24, 42, 255}));
}

using ImageButton = ControlFixture;

TEST_F(ImageButton, HasOneSetOfPicturesForEachToggleState) {
  auto& button = Add<CImageButton>({{Image, 1}, {FocusedImage, 2}, {HoverImage, 4}, {HoverFocusedImage, 5}});
  // Packs two pictures into one number: the tens are the content and the units the overlay, so 42
  // is picture 4 with picture 2 on top.
  const auto look = [&] { return PictureOn(button.GetContentView()) * 10 + PictureOn(button.GetOverlayView()); };
  EXPECT_THAT(InEveryLook(button, look), ElementsAre(10, 20, 20, 20, 10));
  button.SetToggled(true);
  // Toggled, the hover pictures change their role: HoverImage 4 is the resting picture, with the
  // focused picture 2 laid over it in focus, and HoverFocusedImage 5 serves under the pointer.
  EXPECT_THAT(InEveryLook(button, look), ElementsAre(40, 42, 50, 50, 40));
}

// The switch takes its label texts from the string package, so the package is registered and the
// protocols located before a test adds its first switch.
struct Switch : ControlFixture {
  Switch() {
    gEngineHiiHandle = fake::Firmware().hii.Add(DriverStringPackage());
    LocateHiiProtocols();
  }
};

TEST_F(Switch, AsksForTheOtherValueAndShowsOnlyWhatItIsGiven) {
  auto& toggle = Add<CToggleSwitch>({{OnImage, 1}, {OffImage, 2}, {FocusedOnImage, 3}, {FocusedOffImage, 4}});
  // The halves meet at x = 200. The value starts as off, so the click on the off half at 250 asks
  // for nothing and the one on the on half at 150 asks for 1.
  ClickAt({250, 120});
  ClickAt({150, 120});
  MoveAway();
  EXPECT_THAT(TakeReports(), ElementsAre(kEntered, Reported{ITEM_EVENT_ACTIVATE, 1}, kLeft));
  // A request does not change the switch: it shows the off picture until a new value is set from
  // outside.
  EXPECT_EQ(ColourAt(toggle, 5, 5), 2u);

  toggle.SetValueData(ValueData::FromNumber(1, 1));
  toggle.SetState(ControlState::Normal);
  ClickAt({150, 120});
  MoveAway();
  EXPECT_EQ(ColourAt(toggle, 5, 5), 1u);
  Focus(toggle);
  // A click names the value of its half, but Enter has no half and asks for the opposite of the
  // current value, here 0.
  Press(fake::kEnter);
  EXPECT_THAT(TakeReports(), ElementsAre(kEntered, kLeft, Reported{ITEM_EVENT_ACTIVATE, 0}));
}

TEST_F(Switch, EachLookNeedsBothOfItsPictures) {
  auto& toggle = Add<CToggleSwitch>({{OnImage, 11},
                                     {OffImage, 1},
                                     {FocusedOnImage, 12},
                                     {FocusedOffImage, 2},
                                     {HoverFocusedOnImage, 13},
                                     {HoverFocusedOffImage, 3},
                                     {HoverOnImage, 14},
                                     {HoverOffImage, 4},
                                     {DisabledOnImage, 15},
                                     {DisabledOffImage, 5}});
  const auto look = [&] { return PictureOn(toggle.GetContentView()); };
  EXPECT_THAT(InEveryLook(toggle, look), ElementsAre(1, 2, 3, 4, 5));
  // A value other than 1 counts as on too, as long as it is not zero.
  toggle.SetValueData(ValueData::FromNumber(2, 1));
  EXPECT_THAT(InEveryLook(toggle, look), ElementsAre(11, 12, 13, 14, 15));

  // Taking the off picture from a pair makes the whole pair unusable, so both hover looks fall
  // back to the focused 12 although 13 and 14 are still set.
  const PropertyRecord halves[] = {{OffFile, &kPictureFile}, {HoverOffImage, 0}, {HoverFocusedOffImage, 0}};
  toggle.ApplyProperties(halves);
  EXPECT_THAT(InEveryLook(toggle, look), ElementsAre(kPictureFileColour, 12, 12, 12, 15));
}

TEST_F(Switch, CentresALabelOnEachHalf) {
  auto& toggle = Add<CToggleSwitch>({});
  toggle.SetValueData(ValueData::FromNumber(1, 1));
  EXPECT_EQ(toggle.GetLeftLabel().GetText(), u"On");
  SetDisplayLanguage("ru-RU");
  EXPECT_EQ(Add<CToggleSwitch>({}).GetRightLabel().GetText(), u"Выкл") << "a switch speaks the page's language";
  SetDisplayLanguage("en-US");
  // The right half runs from 200 to 300 across and 100 to 140 down, so its centre is (250, 120).
  // The sums are twice the centre, and the tolerance of 1 allows for a label of odd size.
  const Rect off = toggle.GetRightLabel().GetView()->GetBounds();
  EXPECT_NEAR(off.left + off.right, 2 * 250, 1);
  EXPECT_NEAR(off.top + off.bottom, 2 * 120, 1);

  EXPECT_EQ(Add<CToggleSwitch>({{Property::SwitchLabels, ::SwitchLabels::PwmDc}}).GetRightLabel().GetText(), u"DC");
  auto& bare = Add<CToggleSwitch>({{Property::SwitchLabels, ::SwitchLabels::None}});
  EXPECT_FALSE(bare.GetLeftLabel().GetView()->IsVisible());
}

using Link = ControlFixture;

TEST_F(Link, InAModalDialogItEndsTheLoopInsteadOfReporting) {
  auto& link = Add<CLinkItem>({}, u"Link");
  Focus(link);
  EXPECT_EQ(gFocusedControlView.get(), link.GetView());
  gModalDialogActive = true;
  // Any value but the expected 0 will do here, so that the test sees the link write its choice.
  gPopupListChoice = 9;
  // The key has to be waiting before RunModal starts, because the call returns only when something
  // ends the loop.
  fake::Firmware().keyboard.Queue(fake::kEnter);
  CEventLoop::Instance().RunModal();
  EXPECT_TRUE(gPopupListChosen);
  EXPECT_EQ(gPopupListChoice, 0);
  EXPECT_THAT(TakeReports(), IsEmpty());
}

TEST_F(Link, AListOptionRunsItsCommandWithoutTakingTheListsFocus) {
  struct Command : CControlCommand {
    void Run(uint32_t tag) override { tags.push_back(tag); }
    std::vector<uint32_t> tags;
  } command;
  auto* row = new CListOption(Page(), 200);
  row->SetCommand(&command, 7);
  row->SetValueKind(ValueKind::Text);
  row->SetValueData(ValueData::FromText(u"Row"));
  // Called directly to look at the focus alone: the row counts itself as focused while the global
  // focus stays empty, and the command does not run yet.
  row->OnPress();
  EXPECT_TRUE(row->IsFocused());
  EXPECT_EQ(gFocusedControlView.get(), nullptr);
  Click(*row);
  row->SetState(ControlState::Disabled);
  Click(*row);
  // One entry, from the click while enabled; neither the press above nor the click while disabled
  // adds a tag.
  EXPECT_THAT(command.tags, ElementsAre(7));
}

}  // namespace
