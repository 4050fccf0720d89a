#include "gui/containers/fan_curve_container.h"
#include "gui/containers/flow_container.h"
#include "gui/containers/reorder_list_container.h"
#include "gui/root_widget.h"
#include "gui/tooltip.h"
#include "tests/unit/gui/containers/container_fixture.h"

namespace {

using enum Property;
using testing::ElementsAre;
using Ids = std::vector<uint16_t>;

class Reordering : public ContainerFixture {
 protected:
  CReorderListContainer& MakeList(const Ids& ids, int orientation = 0, int size = 600) {
    auto& list =
        Add<CReorderListContainer>(Page(), {{Width, size}, {Height, size}, {Property::Orientation, orientation}});
    items_ = AddButtons(list, ids.size());
    list.SetValueData(ValueData::FromWords(ids));
    Wait(10);
    return list;
  }
  Ids Dropped() {
    const auto reports = Take(ITEM_EVENT_ACTIVATE);
    return reports.size() == 1 ? reports[0].order : Ids{};
  }
  std::vector<int> FocusOrder() {
    std::vector<int> order;
    CEventLoop& loop = CEventLoop::Instance();
    for (CView* view = loop.QueryFocus(FocusQuery::First); view; view = loop.QueryFocus(FocusQuery::Next)) {
      loop.SetFocus(view);
      order.push_back(FocusedAmong(items_));
    }
    return order;
  }

  std::vector<CButton*> items_;
};

TEST_F(Reordering, ItemsSwapDuringTheDragAndTheKeysFollowTheNewOrder) {
  MakeList({7, 8, 9});
  BeginDrag({50, 20});
  DragTo({300, 39});
  EXPECT_EQ(PositionOf(items_[0]->GetView()), (Point{0, 19}));
  EndDrag();
  EXPECT_EQ(Dropped(), (Ids{7, 8, 9}));
  EXPECT_EQ(items_[0]->GetView()->GetTop(), 0);

  BeginDrag({50, 20});
  DragTo({50, 40});
  EXPECT_EQ(items_[1]->GetView()->GetTop(), 0);
  items_[2]->SetState(ControlState::Normal);  // Asks for a placement.
  EndDrag();
  EXPECT_EQ(Dropped(), (Ids{8, 7, 9}));
  EXPECT_THAT(FocusOrder(), ElementsAre(1, 0, 2));
  Press(fake::kUp);
  EXPECT_EQ(FocusedAmong(items_), 0);
}

TEST_F(Reordering, OneJumpOfThePointerShiftsEveryItemThatItPassesWhateverTheirIds) {
  MakeList({0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  Drag({50, 20}, {50, 700});
  EXPECT_EQ(Dropped(), (Ids{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
  Drag({50, 140}, {50, 20});
  EXPECT_EQ(Dropped(), (Ids{4, 0, 2, 3, 5, 6, 7, 8, 9, 10, 11, 0}));
}

TEST_F(Reordering, ARowScrollsWithTheKeysAndBackOnRelayout) {
  auto& list = MakeList({1, 2, 3, 4}, 1, 250);
  Focus(*items_[0]);
  Press(fake::kRight, 3);
  Wait(150);
  EXPECT_EQ(list.GetContentView()->GetLeft(), -150);
  Drag({200, 20}, {100, 90});
  EXPECT_EQ(Dropped(), (Ids{1, 2, 4, 3}));
  list.Relayout();
  EXPECT_EQ(items_[0]->GetView()->GetAbsoluteX(), 0);
}

TEST_F(Reordering, UpOnTheFirstItemLeavesTheList) {
  auto& above = AddButton(Page());
  MakeList({1, 2});
  Focus(*items_[0]);
  Press(fake::kUp);
  EXPECT_TRUE(above.IsFocused());
}

TEST_F(Reordering, AnItemMayBeDestroyedWhileItIsDragged) {
  MakeList({1, 2, 3});
  BeginDrag({50, 20});
  DragTo({50, 45});
  items_[0]->GetView()->Destroy();
  DragTo({50, 90});
  EndDrag();
  EXPECT_EQ(std::pair(items_[1]->GetView()->GetTop(), items_[2]->GetView()->GetTop()), std::pair(0, 40));
  Drag({50, 20}, {50, 60});
  EXPECT_EQ(Dropped(), (Ids{3, 2}));
}

TEST_F(Reordering, FlowTilesStayInsideTheMarginsEvenWhenTheyDoNotFit) {
  auto& flow = Add<CFlowContainer>(Page(), {{Width, 400}, {Height, 50}, {LayoutStartX, 10}, {LayoutStartY, 10}});
  ClickAt({390, 5});
  items_ = AddButtons(flow, 3);
  BeginDrag({60, 30});
  DragTo({900, 700});
  DragTo({901, 700});
  EXPECT_EQ(PositionOf(items_[0]->GetView()), (Point{290, 10}));
  EndDrag();
  EXPECT_EQ(PositionOf(items_[0]->GetView()), (Point{210, 10}));
  EXPECT_THAT(FocusOrder(), ElementsAre(1, 2, 0));
  EXPECT_FALSE(flow.OnKeyAction(KEY_ACTION_RIGHT));
  EXPECT_TRUE(flow.OnKeyAction(KEY_ACTION_LEFT));
  EXPECT_EQ(FocusedAmong(items_), 2);
}

// Points at 10, 30, 50, 70 and 90 degrees.
constexpr ::FanCurve kManualCurve = {{50, 149, 248, 347, 446}, {220, 180, 140, 100, 20}};

class FanCurveEditor : public ContainerFixture {
 protected:
  FanCurveEditor() {
    FanCurveBlock block = {};
    for (int32_t slot = 0; slot < 4; ++slot) {
      block.curves[slot].temperature = kManualCurve.temperature;
      block.curves[slot].duty.fill(20 + 10 * slot);
    }
    block.curves[4] = kManualCurve;
    editor_ = &Add<CFanCurveContainer>(Page(), {{Left, 450},
                                                {Width, 515},
                                                {Height, 266},
                                                {GraphOriginX, 10},
                                                {GraphOriginY, 10},
                                                {Property::FanCurve, &block}});
    for (int i = 0; i < 5; ++i) Add<CControl>(*editor_, {{Width, 21}, {Height, 21}});
    editor_->SetMode(FanProfile::Manual);
    editor_->RestorePoints();
    Wait(10);
  }
  // Picks a point up and holds it at a place on the graph.
  void Hold(size_t point, Point at) {
    const CView* view = editor_->GetPointViews()[point];
    BeginDrag({view->GetAbsoluteX() + 10, view->GetAbsoluteY() + 10});
    DragTo({450 + at.x + 10, at.y + 10});
  }
  uint32_t PixelAt(int x, int y) {
    Wait(10);
    return machine_.graphics.Pixel(460 + x, 10 + y);
  }

  CFanCurveContainer* editor_;
};

TEST_F(FanCurveEditor, ADraggedPointKeepsClearOfItsNeighboursAndTakesThemAlong) {
  const struct {
    size_t point;
    Point to;
    ::FanCurve expected;
  } cases[] = {
      {2, {340, 140}, {{50, 149, 322, 347, 446}, kManualCurve.duty}},
      {2, {0, 140}, {{50, 149, 173, 347, 446}, kManualCurve.duty}},
      {1, {0, 180}, {{50, 50, 248, 347, 446}, kManualCurve.duty}},
      {3, {490, 100}, {{50, 149, 248, 446, 446}, kManualCurve.duty}},
      {3, {347, 160}, {kManualCurve.temperature, {220, 180, 160, 160, 20}}},
      {3, {347, 400}, {kManualCurve.temperature, {220, 220, 220, 220, 20}}},
      {1, {149, 0}, {kManualCurve.temperature, {220, 20, 20, 20, 20}}},
  };
  for (const auto& c : cases) {
    Hold(c.point, c.to);
    EndDrag();
    EXPECT_EQ(editor_->GetPoints(), c.expected) << &c - cases;
    EXPECT_TRUE(editor_->IsChanged());
    EXPECT_EQ(Take(ITEM_EVENT_ACTIVATE).size(), 1u);
    editor_->RestorePoints();
    EXPECT_FALSE(editor_->IsChanged());
  }
}

TEST_F(FanCurveEditor, BetweenCrowdedNeighboursTheLowerOneWins) {
  editor_->SetPoints({{50, 218, 235, 252, 446}, kManualCurve.duty});
  Hold(2, {240, 140});
  EXPECT_EQ(editor_->GetPoints().temperature[2], 243);
}

TEST_F(FanCurveEditor, TheTooltipFollowsADragExceptNearTheEdgeOfTheScreen) {
  const CTooltip* tooltip = CRootWidget::Instance().GetTooltip();
  Hold(2, {198, 123});
  EXPECT_TRUE(tooltip->GetView()->IsVisible());
  EXPECT_EQ(tooltip->GetText(), u"Temperature: 40\u00B0C\nFan Power Duty: 50%");
  EndDrag();
  EXPECT_FALSE(tooltip->GetView()->IsVisible());
  Hold(3, {449, 100});
  EXPECT_FALSE(tooltip->GetView()->IsVisible());
}

TEST_F(FanCurveEditor, DrawsTheProfilesCurveAndSavesOnlyWhatIsAskedFor) {
  EXPECT_EQ(PixelAt(100, 180), 0xFF0000u);
  editor_->SetFanOff(true);
  EXPECT_EQ(PixelAt(100, 180), 0u);
  EXPECT_EQ(PixelAt(100, 246), 0xFF0000u);
  EXPECT_EQ(editor_->GetBlock().fan_off, 0);

  Hold(1, {100, 200});
  EndDrag();
  EXPECT_EQ(PixelAt(149, 230), 0xCCCCCCu);
  const std::pair<FanProfile, int> presets[] = {
      {FanProfile::Standard, 20}, {FanProfile::Turbo, 30}, {FanProfile::Silent, 40}, {FanProfile::FullSpeed, 50}};
  for (const auto& [profile, y] : presets) {
    editor_->SetMode(profile);
    editor_->RestorePoints();
    EXPECT_EQ(PixelAt(200, y), 0xF2B700u) << y;
  }
  editor_->SavePoints();
  EXPECT_EQ(editor_->GetBlock().curves[4].temperature[1], 100);
  EXPECT_EQ(editor_->GetBlock().fan_off, 1);
  EXPECT_TRUE(editor_->IsChanged());
}

}  // namespace
