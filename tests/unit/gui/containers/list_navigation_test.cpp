#include "gui/containers/grid_container.h"
#include "gui/containers/horizontal_list_container.h"
#include "gui/containers/setup_page_container.h"
#include "gui/containers/vertical_list_container.h"
#include "tests/unit/gui/containers/container_fixture.h"

namespace {

using enum Property;
using testing::ElementsAre;

// Rows of 40 pixels, each with its button 5 pixels down, in a list 150 high. The first and last only inform.
class VerticalList : public ContainerFixture {
 protected:
  VerticalList() {
    for (int i = 0; i < 10; ++i) {
      auto& row = Add<CGridContainer>(
          list_, {{Width, 200}, {FitHeight, true}, {LayoutStartY, 5}, {FocusedBackground, 1}, {HoverBackground, 2}});
      rows_.push_back(&row);
      buttons_.push_back(&Add<CButton>(row, {{Width, 100}, {Height, 30}, {Focusable, i != 0 && i != 9}}));
    }
    Focus(*buttons_[1]);
  }
  std::pair<int, int> FocusAndScroll() {
    Wait(150);
    return {FocusedAmong(buttons_), -list_.GetContentView()->GetTop()};
  }

  CControl& list_ = Add<CVerticalListContainer>(Page(), {{Top, 100}, {Width, 200}, {Height, 150}});
  std::vector<CGridContainer*> rows_;
  std::vector<CButton*> buttons_;
};

TEST_F(VerticalList, KeysMoveTheFocusAndScrollJustFarEnough) {
  const struct {
    KEY_RECORD key;
    int focused, scroll;
  } steps[] = {
      {fake::kDown, 2, 0}, {fake::kDown, 3, 5},   {kPageDown, 3, 120},   {kPageDown, 6, 240},
      {kPageDown, 7, 250}, {fake::kDown, 8, 250}, {fake::kDown, 8, 250}, {kPageUp, 4, 130},
      {kPageUp, 1, 10},    {fake::kUp, 1, 0},     {kEnd, 8, 250},        {kHome, 1, 0},
  };
  for (const auto& step : steps) {
    Press(step.key);
    EXPECT_EQ(FocusAndScroll(), std::pair(step.focused, step.scroll)) << &step - steps;
  }
}

TEST_F(VerticalList, SkipsDisabledAndHiddenRows) {
  buttons_[2]->SetState(ControlState::Disabled);
  rows_[3]->SetState(ControlState::Hidden);
  Press(fake::kDown);
  EXPECT_EQ(FocusAndScroll(), std::pair(4, 5));
}

TEST_F(VerticalList, ScrollsOnRequestWithoutAKey) {
  list_.GetView()->SendKeyAction(kShowListEndAction);
  EXPECT_EQ(FocusAndScroll(), std::pair(1, 250));
  gFocusedControlView = buttons_[2]->GetView();
  list_.GetView()->SendMessage(NAV_MSG_REVEAL_CURRENT);
  EXPECT_EQ(list_.GetContentView()->GetTop(), -85);
}

TEST_F(VerticalList, ARowLightsUpAndTellsItsOwnerOfTheFocus) {
  const auto bands = [&] {
    return std::pair(rows_[1]->GetBandView()->GetBackgroundColour(), rows_[2]->GetBandView()->GetBackgroundColour());
  };
  Take(ITEM_EVENT_ROW_FOCUS);
  MoveTo({50, 160});
  MoveTo({50, 200});
  EXPECT_EQ(bands(), std::pair(1u, 2u));
  Press(fake::kDown);
  MoveTo({900, 700});
  EXPECT_EQ(bands(), std::pair(0u, 1u));
  const auto reports = Take(ITEM_EVENT_ROW_FOCUS);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(std::pair(reports[0].item, reports[0].number), std::pair(rows_[1]->GetItem(), std::optional<uint64_t>(3)));
  EXPECT_EQ(std::pair(reports[1].item, reports[1].number), std::pair(rows_[2]->GetItem(), std::optional<uint64_t>()));
}

TEST_F(VerticalList, OnlyTheFocusedRowShowsTheFocusPicture) {
  for (CControl* row : rows_) row->Style().images.focused.id = 77;
  Hover(*buttons_[2]);
  EXPECT_EQ(PictureOn(rows_[2]->GetView()), 0u);
  Press(fake::kDown);
  EXPECT_EQ(ColourAt(*rows_[2], 150, 20), 77u);
  EXPECT_EQ(rows_[2]->GetBandView()->GetBackgroundColour(), 0u);
  Press(fake::kDown);
  EXPECT_EQ(PictureOn(rows_[2]->GetView()), 0u);
}

using HorizontalList = ContainerFixture;

TEST_F(HorizontalList, WrapsScrollsAndActivatesOnlyWhatTheArrowsReach) {
  auto& row = Add<CHorizontalListContainer>(Page(), {{Width, 250}, {Height, 40}, {ActivateOnMove, true}});
  const auto tabs = AddButtons(row, 4);
  Focus(*tabs[0]);
  const auto press = [&](const KEY_RECORD& key) {
    Press(key);
    Wait(150);
    return std::tuple(FocusedAmong(tabs), -row.GetContentView()->GetLeft(), Take(ITEM_EVENT_ACTIVATE).size());
  };
  EXPECT_EQ(press(fake::kLeft), std::tuple(3, 150, 1));
  EXPECT_EQ(press(fake::kRight), std::tuple(0, 0, 1));
  EXPECT_EQ(press(fake::kRight), std::tuple(1, 0, 1));
  EXPECT_EQ(press(fake::kRight), std::tuple(2, 50, 1));
  row.OnKeyAction(KEY_ACTION_END);
  EXPECT_EQ(press(fake::kEsc), std::tuple(3, 150, 0));
}

TEST_F(HorizontalList, StoppingAtItsEndsItLeavesOnlyToTheLeft) {
  auto& before = AddButton(Page());
  auto& row = Add<CHorizontalListContainer>(Page(), {{Width, 250}, {Height, 40}, {StopAtEnds, true}});
  const auto tabs = AddButtons(row, 2);
  Focus(*tabs[0]);
  Press(fake::kRight, 3);
  EXPECT_TRUE(tabs[1]->IsFocused());
  Press(fake::kLeft, 2);
  EXPECT_TRUE(before.IsFocused());
}

TEST_F(HorizontalList, ASetupPageSteersItFromAFormAndReportsTheFocusedItem) {
  auto& setup = Add<CKoruSetupPageContainer>(Page(), {});
  auto& row = Add<CHorizontalListContainer>(setup, {{Width, 250}, {Height, 40}, {StopAtEnds, true}});
  const auto tabs = AddButtons(row, 2);
  auto& form = Add<CPageContainer>(setup, {});
  auto& question = AddButton(Add<CVerticalListContainer>(form, {}));

  Focus(question);
  Press(fake::kRight);
  EXPECT_TRUE(question.IsFocused());
  const auto reports = Take(ITEM_EVENT_PAGE_ITEM);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].argument_item, question.GetItem());

  Focus(*tabs[1]);
  Focus(question);
  Press(fake::kLeft, 2);
  EXPECT_TRUE(tabs[0]->IsFocused());
}

}  // namespace
