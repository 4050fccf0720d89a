#include "gui/containers/child_views.h"
#include "gui/containers/grid_container.h"
#include "gui/containers/vertical_list_container.h"
#include "gui/controls/combo_box.h"
#include "gui/controls/option_marker.h"
#include "gui/controls/popup_choice.h"
#include "platform/base/format.h"
#include "tests/unit/gui/containers/container_fixture.h"

namespace {

using enum Property;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr char16_t kRedHello[] = u"[:C,05,FFFF0000,FF000080]Hello, world";
constexpr char16_t kLockedStatus[] = u"[:R,06,R,...]Locked!";
constexpr char16_t kNoStatus[] = u"[:N,06,R,...]Locked!";

OptionList Options(size_t count) {
  OptionList list;
  for (size_t i = 0; i < count; ++i) list.options.push_back({Format(u"Option %d", i)});
  return list;
}

void Load(CControl& control, const OptionList& options, uint16_t value) {
  control.SetConstraints(options);
  control.SetValueKind(ValueKind::Option);
  control.SetValueData(ValueData::FromNumber(value));
}

std::vector<size_t> LitRows(CPopupList& list) {
  std::vector<size_t> lit;
  for (size_t i = 0; i < list.GetRowCount(); ++i) {
    if (list.GetRow(i)->IsFocused()) lit.push_back(i);
  }
  return lit;
}

bool InSight(CPopupList& list, size_t row) {
  return list.GetView()->GetBounds().Contains(list.GetRow(row)->GetView()->GetBounds());
}

TEST(OptionMarker, ReadsOnlyUpperCaseDigitsAndNeverPassesTheEnd) {
  EXPECT_EQ(ParseColourMarker(u"[:C,02,FFab00C1,00000000]Hi")->text_colour, 0xFF0000C1);
  EXPECT_EQ(ParseColourMarker(u"[:C,FF,FF")->text, u"");
  EXPECT_EQ(ParseColourMarker(u"[:C,FF,FF")->text_colour, 0xFF000000);
  EXPECT_EQ(ParseStatusMarker(u"[:R,FF,B,...]Short")->text, u"Short");
  EXPECT_FALSE(IsMarkerText(u"[:R,06,R,..]"));
}

class PopupList : public ContainerFixture {
 protected:
  CPopupList& Make(const OptionList& options, uint16_t value, Properties properties = {}) {
    properties.insert(properties.begin(), {{Left, 50}, {Top, 50}, {Width, 200}, {TextSize, 16}, {Focusable, true}});
    auto& list = Add<CPopupList>(Page(), properties);
    Load(list, options, value);
    Focus(list);
    return list;
  }
};

TEST_F(PopupList, ShowsTenRowsAndScrollsToTheOneThatTheKeysReach) {
  auto& list = Make(Options(25), 9);
  EXPECT_EQ(list.GetView()->GetHeight(), 10 * list.GetRow(0)->GetView()->GetHeight() + 8);
  const std::pair<KEY_RECORD, size_t> steps[] = {{fake::kDown, 10}, {kPageDown, 20}, {kPageDown, 24}, {fake::kDown, 24},
                                                 {kPageDown, 24},   {kPageUp, 5},    {kPageUp, 0},    {fake::kUp, 0},
                                                 {kEnd, 24},        {fake::kEsc, 9}, {kHome, 0}};
  for (const auto& [key, row] : steps) {
    Press(key);
    Wait(150);
    EXPECT_THAT(LitRows(list), ElementsAre(row));
    EXPECT_TRUE(InSight(list, row)) << row;
  }
  EXPECT_EQ(Take(ITEM_EVENT_CANCEL).size(), 1u);
}

TEST_F(PopupList, TheReservedThirdOptionIsNeverARow) {
  auto& list = Make({{{u"Off"}, {u"On"}, {kNoStatus}}}, 0);
  EXPECT_EQ(list.GetRowCount(), 2u);
  Type(u"++-");
  Press(fake::kDown);
  Press(fake::kEnter);
  EXPECT_THAT(TakeNumbers(), ElementsAre(1, 0, 1, 1));
  EXPECT_THAT(LitRows(list), ElementsAre(1));
}

TEST_F(PopupList, ANewListReusesTheRowsAndLeavesNothingOfTheOldOne) {
  OptionList coloured = Options(30);
  coloured.options[0].text = kRedHello;
  auto& list = Make(coloured, 0, {{FitRows, false}, {Height, 300}, {ListTextColour, 0xFF00FF00}});
  Press(kEnd);
  Wait(150);
  CListOption* first = list.GetRow(0);
  EXPECT_EQ(first->GetLabel().GetText(), u"Hello");
  EXPECT_EQ(first->GetLabel().GetView()->GetSecondColour(), 0xFFFF0000);
  EXPECT_EQ(first->GetView()->GetBackgroundColour(), 0xFF000080);

  Load(list, Options(2), 0xFFFF);
  EXPECT_EQ(list.GetRow(0), first);
  EXPECT_EQ(first->GetLabel().GetView()->GetSecondColour(), 0xFF00FF00);
  EXPECT_EQ(list.GetView()->GetHeight(), 308);
  EXPECT_TRUE(InSight(list, 0));
  ClickAt({100, 200});
  Press(fake::kEsc);
  Press(fake::kEnter);
  EXPECT_THAT(TakeNumbers(), ElementsAre(1));

  Load(list, {}, 0);
  for (const KEY_RECORD& key : {fake::kEnter, fake::kUp, kPageDown, kEnd, fake::Key(u'+'), fake::kEsc}) Press(key);
  EXPECT_THAT(TakeNumbers(), IsEmpty());
}

TEST_F(PopupList, RowsTakeTheListsColoursWhereNoRowColourIsGiven) {
  auto& list = Make(Options(2), 0,
                    {{ListTextColour, 0xFF000001},
                     {ListFocusedTextColour, 0xFF000002},
                     {ListHoverTextColour, 0xFF000003},
                     {ListFocusedBackground, 0xFF000004},
                     {ListHoverBackground, 0xFF000005},
                     {RowFocusedTextColour, 0xFF000012},
                     {RowHoverBackground, 0xFF000015},
                     {RowHoverFocusedTextColour, 0xFF000016},
                     {RowHoverFocusedBackground, 0xFF000017},
                     {RowBackground, 0xFF000018}});
  const ControlStyle& row = list.GetRow(1)->Style();
  const std::tuple<const PerLook<uint32_t>&, Look, uint32_t> expected[] = {
      {row.text, Look::Normal, 0xFF000001},        {row.text, Look::Focused, 0xFF000012},
      {row.text, Look::Hovered, 0xFF000003},       {row.text, Look::HoveredFocused, 0xFF000016},
      {row.background, Look::Normal, 0xFF000018},  {row.background, Look::Focused, 0xFF000004},
      {row.background, Look::Hovered, 0xFF000015}, {row.background, Look::HoveredFocused, 0xFF000017},
  };
  for (const auto& [colours, look, colour] : expected) {
    EXPECT_EQ(colours[look], colour) << (&colours == &row.text ? "text " : "background ") << static_cast<int>(look);
  }
}

TEST_F(PopupList, AClickChoosesARowAndAReleaseOutsideCancels) {
  auto& list = Make(Options(3), 0, {{CancelOnOutsideRelease, true}});
  Click(*list.GetRow(2));
  EXPECT_THAT(Take(ITEM_EVENT_CANCEL), IsEmpty());
  EXPECT_THAT(TakeNumbers(), ElementsAre(2));
  ClickAt({600, 600});
  EXPECT_EQ(Take(ITEM_EVENT_CANCEL).size(), 1u);
}

TEST_F(PopupList, InAModalDialogAChoiceEndsTheLoopInsteadOfBeingReported) {
  Make(Options(5), 2);
  gModalDialogActive = true;
  machine_.keyboard.Press(fake::kDown).Press(fake::kEnter);
  CEventLoop::Instance().RunModal();
  EXPECT_TRUE(gPopupListChosen);
  EXPECT_EQ(gPopupListChoice, 3);
  EXPECT_THAT(TakeNumbers(), IsEmpty());
}

// Ten rows of 40 pixels in a list that shows them all.
class ComboBox : public ContainerFixture {
 protected:
  CComboBox& Make(size_t row, const OptionList& options, uint16_t value, Properties properties = {}) {
    while (rows_.size() < 10) rows_.push_back(&Add<CGridContainer>(list_, {{Width, 400}, {Height, 40}}));
    properties.insert(properties.begin(), {{Width, 200},
                                           {Height, 30},
                                           {TextSize, 16},
                                           {DropButtonWidth, 20},
                                           {DropButtonHeight, 20},
                                           {TextColour, kOpaqueWhite},
                                           {Focusable, true}});
    auto& combo = Add<CComboBox>(*rows_[row], properties);
    Load(combo, options, value);
    Focus(combo);
    return combo;
  }

  CControl& list_ = Add<CVerticalListContainer>(Page(), {{Top, 100}, {Width, 400}, {Height, 400}});
  std::vector<CControl*> rows_;
};

TEST_F(ComboBox, ARowOfTheOpenListCanBeClickedAboveTheControlsThatItCovers) {
  Make(1, Options(2), 0);
  auto& combo = Make(0, Options(4), 3);
  const std::vector<CView*> order = ChildrenOf(list_.GetContentView());
  Click(combo.GetButton());
  EXPECT_FALSE(gPageAnimationIdle);
  EXPECT_THAT(LitRows(combo.GetPopup()), ElementsAre(3));
  Click(*combo.GetPopup().GetRow(1));
  EXPECT_THAT(TakeNumbers(), ElementsAre(1));
  EXPECT_FALSE(combo.IsOpen());
  EXPECT_TRUE(gPageAnimationIdle);
  EXPECT_EQ(ChildrenOf(list_.GetContentView()), order);
  EXPECT_EQ(combo.GetLabel().GetText(), u"Option 3");
}

TEST_F(ComboBox, EveryWayOfClosingItReportsNothingAndLetsTheRefreshGoOn) {
  auto& other = Make(9, Options(2), 0);
  auto& combo = Make(0, Options(4), 0);
  const std::function<void()> ways[] = {
      [&] { Press(fake::kEsc); },
      [&] { Press(fake::kLeft); },
      [&] { Click(combo); },
      [&] { Click(combo.GetButton()); },
      [&] {
        ClickAt({900, 700});
      },
      [&] { Focus(other); },
      [&] { combo.SetState(ControlState::Hidden); },
      [&] { list_.GetView()->Destroy(); },
  };
  for (const auto& close : ways) {
    SCOPED_TRACE(&close - ways);
    combo.SetState(ControlState::Normal);
    Focus(combo);
    Press(fake::kEnter);
    Press(fake::kDown);
    Press(fake::kTab);
    ASSERT_TRUE(combo.IsOpen());
    EXPECT_THAT(LitRows(combo.GetPopup()), ElementsAre(1));
    close();
    EXPECT_TRUE(gPageAnimationIdle);
    EXPECT_THAT(TakeNumbers(), IsEmpty());
  }
}

TEST_F(ComboBox, PlusAndMinusChooseWithoutOpeningUnlessDisabled) {
  auto& combo = Make(0, Options(3), 2);
  Type(u"+--");
  EXPECT_FALSE(combo.IsOpen());
  combo.SetState(ControlState::Disabled);
  Type(u"+\r");
  EXPECT_FALSE(combo.IsOpen());
  EXPECT_THAT(TakeNumbers(), ElementsAre(0, 2, 1));
}

TEST_F(ComboBox, AClosedBoxMakesItsRowsOnlyWhenTheyAreNeededAndFromItsNewestList) {
  auto& combo = Make(0, Options(3), 0);
  EXPECT_THAT(ChildrenOf(combo.GetPopup().GetContentView()), IsEmpty());
  Type(u"+");
  OptionList renamed = Options(5);
  renamed.options[4].text = u"Last";
  Load(combo, renamed, 4);
  Press(fake::kEnter);
  EXPECT_THAT(LitRows(combo.GetPopup()), ElementsAre(4));
  EXPECT_EQ(combo.GetPopup().GetRow(4)->GetLabel().GetText(), u"Last");
  EXPECT_TRUE(InSight(combo.GetPopup(), 4));
  Press(fake::kEsc);
  Type(u"+");
  EXPECT_THAT(TakeNumbers(), ElementsAre(1, 0));
}

TEST_F(ComboBox, OpensWhereThereIsRoomAndScrolledToItsValue) {
  const auto open = [&](CComboBox& combo) {
    Press(fake::kEnter);
    return combo.GetPopup().GetView()->GetBounds();
  };
  EXPECT_EQ(open(Make(0, Options(4), 0)).top, 100 + 30 + 2);
  EXPECT_EQ(open(Make(9, Options(4), 0)).bottom, 100 + 360 - 6);
  EXPECT_EQ(open(Make(8, Options(4), 0, {{MayOpenUpward, false}})).top, 100 + 320 + 30 + 2);
  auto& crowded = Make(5, Options(40), 30);
  EXPECT_TRUE(list_.GetView()->GetBounds().Contains(open(crowded)));
  EXPECT_TRUE(InSight(crowded.GetPopup(), 30));
}

TEST_F(ComboBox, MarkersChangeTheLookOnlyWhileTheyApply) {
  auto& combo = Make(0, Options(1), 0);
  const struct {
    OptionList list;
    uint16_t value;
    std::u16string text;
    Colour colour;
    bool framed;
  } cases[] = {
      {{{{u"Off"}, {u"On"}, {kLockedStatus}}}, 1, u"Locked", 0xFFFF0037, false},
      {{{{u"Off"}, {u"On"}}}, 1, u"On", kOpaqueWhite, true},
      {{{{u"Off"}, {kRedHello}, {kNoStatus}}}, 1, u"Hello", 0xFFFF0000, true},
      {{{{u"Off"}, {kRedHello}, {kNoStatus}}}, 0, u"Off", kOpaqueWhite, true},
      {Options(2), 2, u"Off", kOpaqueWhite, true},
      {{{{u"Off"}}, u"Title"}, 0, u"Title", kOpaqueWhite, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    Load(combo, c.list, c.value);
    combo.SetState(ControlState::Normal);
    EXPECT_EQ(combo.GetLabel().GetText(), c.text);
    EXPECT_EQ(combo.GetLabel().GetView()->GetSecondColour(), c.colour);
    EXPECT_EQ(combo.GetView()->HasBorder(), c.framed);
    EXPECT_EQ(combo.GetButton().GetView()->IsVisible(), c.framed);
  }
}

TEST_F(ComboBox, OnAPageWithoutALayoutItKeepsItsPlaceInTheKeyOrder) {
  auto& combo = Add<CComboBox>(Page(), {{Left, 500}, {Width, 200}, {Height, 30}, {Focusable, true}});
  Load(combo, Options(2), 0);
  auto& next = AddButton(Page());
  AddButton(Page());
  Focus(combo);
  Press(fake::kEnter, 2);
  Press(fake::kDown);
  EXPECT_TRUE(next.IsFocused());
}

TEST_F(ComboBox, SurvivesACallbackThatReloadsItOrDestroysItsPage) {
  auto& combo = Make(0, Options(4), 0);
  on_activate_ = [&] { Load(combo, Options(1), 0); };
  Click(combo);
  Click(*combo.GetPopup().GetRow(3));
  on_activate_ = [&] { list_.GetView()->Destroy(); };
  Type(u"++");
  EXPECT_THAT(TakeNumbers(), ElementsAre(3, 0));
}

}  // namespace
