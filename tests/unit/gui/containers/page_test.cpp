#include "gui/containers/grid_container.h"
#include "gui/containers/linear_page_container.h"
#include "gui/containers/slide_panel_container.h"
#include "tests/unit/gui/containers/container_fixture.h"

namespace {

using enum Property;
using testing::ElementsAre;

class Pages : public ContainerFixture {
 protected:
  // Where Up, Down, Left, Right and Tab lead from the first and from the last of the panel's controls a, b and c.
  // The controls before and after the panel are < and >.
  template <typename Panel>
  std::string Destinations(Properties properties) {
    auto& outer = Add<CPageContainer>(Page(), {{Property::NavigationMode, NavigationMode::Wrap}});
    std::vector<CButton*> all = {&AddButton(outer)};
    for (CButton* button : AddButtons(Add<Panel>(outer, properties), 3)) all.push_back(button);
    all.push_back(&AddButton(outer));
    std::string result;
    for (const int start : {1, 3}) {
      if (start == 3) result += ' ';
      for (const KEY_RECORD& key : {fake::kUp, fake::kDown, fake::kLeft, fake::kRight, fake::kTab}) {
        Focus(*all[start]);
        Press(key);
        result += "?<abc>"[FocusedAmong(all) + 1];
      }
    }
    outer.GetView()->Destroy();
    return result;
  }
};

TEST_F(Pages, EachNavigationModeMovesWrapsOrLeaves) {
  const std::pair<int, const char*> modes[] = {
      {0, "cbcba babac"},
      {1, "<b<ba b>b>c"},
      {2, "aa<bb ccb>a"},
      {3, "a>cba c>bac"},
      {4, "<acba <cbac"},
      {5, "<>cba <>bac"},
      {6, "aaaba ccbcc"},
      {8, "<b<bb b>b>c"},
      {9, "aa<bb ccb>a"},
      // A transparent panel's controls are, to the page around it, its own children.
      {7, ">b>ba b<b<c"},
  };
  for (const auto& [mode, expected] : modes) {
    EXPECT_EQ(Destinations<CPageContainer>({{Property::NavigationMode, mode}}), expected) << mode;
  }
  EXPECT_EQ(Destinations<CLinearPageContainer>({}), "cbcbb babaa");
  EXPECT_EQ(Destinations<CGridContainer>({}), "<><>a <><>c");
  EXPECT_EQ(Destinations<CGridContainer>({{Property::GridMode, GridMode::Cycle}}), "<>cbb <>baa");
}

TEST_F(Pages, TheOutermostPageWrapsAndOffersOtherKeysToItsOwner) {
  const auto buttons = AddButtons(Page(), 3);
  Focus(*buttons[2]);
  Press(fake::kDown);
  EXPECT_EQ(FocusedAmong(buttons), 0);

  auto& inner = Add<CPageContainer>(Page(), {});
  Focus(AddButton(inner));
  Press(fake::kEsc);
  EXPECT_EQ(Take(ITEM_EVENT_CANCEL).size(), 2u);
  on_event_ = [](ItemEvent, const ItemArgument& argument) { *argument.handled = true; };
  Press(fake::kEsc);
  EXPECT_EQ(Take(ITEM_EVENT_CANCEL).size(), 1u);
}

TEST_F(Pages, TickOncePerPeriodHoweverOftenStyledAndNotAfterTheyAreGone) {
  auto& page = Add<CPageContainer>(Page(), {{TickPeriod, 5}, {TickPeriod, 5}});
  Wait(1050);
  EXPECT_EQ(Take(ITEM_EVENT_TICK).size(), 2u);
  page.GetView()->Destroy();
  auto& linear = Add<CLinearPageContainer>(Page(), {{TickPeriod, 5}});
  Wait(1000);
  EXPECT_EQ(Take(ITEM_EVENT_TICK).size(), 4u);
  linear.GetView()->Destroy();
  Wait(1000);
  EXPECT_EQ(Take(ITEM_EVENT_TICK).size(), 0u);
}

TEST_F(Pages, SlideToWhereTheyFirstStoodAndFadeOutOnce) {
  auto& page = Add<CLinearPageContainer>(Page(), {{Left, 40}, {Top, 30}, {Width, 400}, {Height, 100}});
  const CView* view = page.GetView();
  page.FinishSlide();
  EXPECT_EQ(PositionOf(view), (Point{40, 30}));

  page.SlideIn();
  Wait(200);
  EXPECT_NEAR(view->GetLeft(), 440 - 400 / 8, 15);
  EXPECT_FALSE(gPageAnimationIdle);
  page.SlideIn();
  Wait(450);
  EXPECT_EQ(PositionOf(view), (Point{40, 30}));
  EXPECT_TRUE(gPageAnimationIdle);

  page.SetFadeOut(true);
  page.SlideIn();
  Wait(200);
  EXPECT_NEAR(view->GetAlpha(), 255 * 7 / 8, 10);
  Wait(250);
  EXPECT_EQ(std::pair(view->IsVisible(), view->GetAlpha()), std::pair(false, uint8_t{255}));

  page.SlideIn();
  page.GetView()->Destroy();
  EXPECT_TRUE(gPageAnimationIdle);
}

TEST_F(Pages, ASlidePanelOpensFromItsCornerAndClosesToTheLeft) {
  auto& panel = Add<CSlidePanelContainer>(
      Page(), {{Left, 600}, {Top, 100}, {Width, 200}, {Height, 300}, {Property::Orientation, 0}});
  const auto buttons = AddButtons(panel, 2);
  CButton& outside = AddButton(Page());
  CEventLoop::Instance().AddFocusable(outside.GetView(), true);
  for (const Point beside : {Point{779, 100}, Point{799, 121}}) MoveTo(beside);
  EXPECT_FALSE(panel.IsOpen());
  MoveTo({780, 120});
  Wait(100);
  EXPECT_GT(panel.GetView()->GetLeft(), 790);
  Wait(650);
  EXPECT_EQ(panel.GetView()->GetLeft(), 600);
  Focus(*buttons[0]);
  Press(fake::kDown, 2);
  EXPECT_EQ(FocusedAmong(buttons), 1);

  for (const Point to : {Point{790, 300}, Point{900, 300}, Point{790, 300}, Point{790, 50}}) MoveTo(to);
  EXPECT_TRUE(panel.IsOpen());
  for (const Point to : {Point{790, 300}, Point{599, 300}}) MoveTo(to);
  Wait(750);
  EXPECT_FALSE(panel.GetView()->IsVisible());
  EXPECT_EQ(CEventLoop::Instance().QueryFocus(FocusQuery::FirstEnabled), outside.GetView());
  EXPECT_EQ(CEventLoop::Instance().QueryFocus(FocusQuery::Focused), outside.GetView());
}

}  // namespace
