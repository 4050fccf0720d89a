#include "gui/containers/flow_container.h"
#include "gui/containers/grid_container.h"
#include "gui/containers/vertical_list_container.h"
#include "gui/controls/separator_line.h"
#include "tests/unit/gui/containers/container_fixture.h"

namespace {

using enum Property;
using testing::ElementsAre;
using Layout = ContainerFixture;

std::vector<Point> Places(CControl& container) {
  std::vector<Point> places;
  for (const CView* child : ChildrenOf(container.GetContentView())) places.push_back(PositionOf(child));
  return places;
}

TEST_F(Layout, AListClosesUpOverHiddenExcludedAndRemovedRows) {
  gScreenFactorX = 2;
  auto& list =
      Add<CVerticalListContainer>(Page(), {{Width, 200}, {Height, 300}, {LayoutStartOffset, 1}, {LayoutSpacing, 5}});
  const auto rows = AddButtons(list, 5);
  rows[1]->GetView()->SetExcludedFromLayout(true);
  rows[4]->SetState(ControlState::Hidden);
  rows[0]->GetView()->Destroy();
  Wait(10);
  rows[2]->GetView()->BringToFront();
  list.GetContentView()->GetLayout()->ApplyOrder(list.GetContentView());
  EXPECT_THAT(Places(list), ElementsAre(Point{0, 52}, Point{0, 2}, Point{0, 52}, Point{0, 202}));
  EXPECT_EQ(list.GetContentView()->GetHeight(), 92);
}

TEST_F(Layout, AGridPacksRowsAroundFixedChildrenAndFitsItsHeightToThem) {
  auto& grid = Add<CGridContainer>(
      Page(),
      {{Width, 250}, {FitHeight, true}, {LayoutStartX, 10}, {LayoutStartY, 10}, {LayoutGapX, 5}, {LayoutGapY, 5}});
  EXPECT_EQ(grid.GetView()->GetHeight(), 0);
  const auto cells = AddButtons(grid, 3);
  Wait(10);
  EXPECT_THAT(Places(grid), ElementsAre(Point{10, 10}, Point{115, 10}, Point{10, 55}));
  EXPECT_EQ(grid.GetView()->GetHeight(), 85 + 20);

  cells[2]->GetView()->SetExcludedFromLayout(true);
  MoveView(cells[2]->GetView(), {0, 0});
  cells[1]->SetState(ControlState::Hidden);
  Wait(10);
  EXPECT_THAT(Places(grid), ElementsAre(Point{105, 10}, Point{10, 55}, Point{0, 0}));
  EXPECT_EQ(grid.GetView()->GetHeight(), 40 + 20);
}

TEST_F(Layout, AGridCanPackFromTheBottomRightAndEndsWithANegativeGap) {
  auto& buttons = Add<CGridContainer>(Page(), {{Width, 400}, {Height, 100}, {Property::GridMode, 3}});
  AddButtons(buttons, 2);
  EXPECT_THAT(Places(buttons), ElementsAre(Point{175, 60}, Point{290, 60}));
  auto& tight = Add<CGridContainer>(Page(), {{Width, 400}, {Height, 100}, {LayoutGapX, -5}});
  AddButtons(tight, 2);
  EXPECT_THAT(Places(tight), ElementsAre(Point{0, 0}, Point{100, 0}));
}

TEST_F(Layout, AFlowCountsTheGapAfterAChildAndSkipsHiddenOnes) {
  auto& flow =
      Add<CFlowContainer>(Page(), {{Width, 340}, {Height, 200}, {LayoutStartX, 10}, {LayoutGapX, 10}, {LayoutGapY, 4}});
  const auto tiles = AddButtons(flow, 4);
  EXPECT_THAT(Places(flow), ElementsAre(Point{10, 0}, Point{120, 0}, Point{230, 0}, Point{10, 44}));
  flow.GetView()->SetWidth(339);
  tiles[1]->SetState(ControlState::Hidden);
  EXPECT_THAT(Places(flow), ElementsAre(Point{10, 0}, Point{120, 0}, Point{120, 0}, Point{10, 44}));
}

TEST_F(Layout, ASeparatorIsWhiteWithoutAColour) {
  Add<CSeparatorLine>(Page(), {{Width, 100}, {Height, 20}, {TextColour, 0}});
  Wait(10);
  const auto pixel = [&](int y) { return machine_.graphics.Pixel(50, y); };
  EXPECT_THAT((std::vector{pixel(9), pixel(10), pixel(11), pixel(12)}), ElementsAre(0, 0xFFFFFF, 0xFFFFFF, 0));
}

}  // namespace
