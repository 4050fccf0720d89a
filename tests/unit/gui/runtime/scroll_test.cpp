/*
 * Drags, throws and clicks inside a vertical scroll view and checks where its content comes to
 * rest. The view is 400 pixels high and the content 1600, so the top of the content moves between
 * 0 and -1200. Movement after a release depends on the simulated clock, so the tests set how much
 * time passes per poll and then wait for the glide to end.
 */
#include "gui/scroll_view.h"
#include "tests/unit/gui/runtime/recorder.h"

namespace {

// Keeps its press but hands its release up, as a control inside scrolled content may.
class PressTaker : public CWidget {
 public:
  using CWidget::CWidget;
  void OnPointerDown(const PointerEvent&) override {}
};

class Scroll : public RuntimeTest {
 protected:
  Scroll() {
    scroll_->GetView()->SetGeometry(0, 0, 200, 400);
    scroll_->SetContent(content_);
  }

  // Drags downwards at 800 pixels a second, and leaves the content at -500.
  void Throw(int moves) {
    // Starts the content higher by the distance of the drag: with 6 moves it goes from -548 up by
    // 48, so the release finds it at -500.
    content_->SetTop(-500 - 8 * moves);
    machine_.events.poll_time = 5 * kTimerMillisecond;
    for (int i = 0; i <= moves; ++i) Hold({50, 100 + 8 * i});
    MoveTo({50, 100 + 8 * moves});
    Wait(700);
  }

  CScrollView* scroll_ = new CScrollView(Page(), Orientation::Vertical);
  // Declared after scroll_ because it is created inside that view.
  CView* content_ = Box(scroll_->GetView(), {0, 0, 150, 1600});
};

TEST_F(Scroll, TheContentCannotBeDraggedOutOfSight) {
  // The lowest position is the view height less the content height: 400 - 600 = -200 and 400 - 401
  // = -1. Content that is shorter than the view stays at 0.
  for (auto [height, lowest] : {std::pair{600, -200}, {401, -1}, {100, 0}}) {
    content_->SetHeight(height);
    Drag({50, 390}, {90, 0});
    EXPECT_EQ(content_->GetBounds(), Rect::FromSize(0, lowest, 150, height));
    Drag({50, 0}, {50, 700});
    EXPECT_EQ(content_->GetTop(), 0);
  }
}

TEST_F(Scroll, AQuickReleaseGlidesOnAndSnaps) {
  Throw(4);
  // Four moves are too few to start a glide, while six carry the content on by about 229 pixels.
  EXPECT_EQ(content_->GetTop(), -500);
  Throw(6);
  EXPECT_NEAR(content_->GetTop(), -271, 2);
  scroll_->GetScroller().SetSnap(0, 50);
  Throw(6);
  EXPECT_EQ(content_->GetTop(), -200);
}

TEST_F(Scroll, AReleaseThatEndsNoDragStartsNoFling) {
  Throw(6);
  auto* taker = new PressTaker(content_);
  taker->GetView()->SetGeometry(0, 800, 150, 50);
  taker->GetView()->SetAcceptsPointer(true);
  content_->SetTop(-500);
  // With the content at -500 the taker covers 300 to 350 on the screen, so it gets the press while
  // the release goes up to the scroll view. Speed left over from the earlier throw must not start
  // a new glide.
  ClickAt({50, 320});
  Wait(700);
  EXPECT_FALSE(scroll_->GetScroller().IsFlinging());
  EXPECT_EQ(content_->GetTop(), -500);
}

TEST_F(Scroll, PointerReportsNanosecondsApartGiveABoundedFling) {
  // With no time added between reports, distance divided by time would give an enormous speed, so
  // the scroller needs an upper limit.
  machine_.events.poll_time = 0;
  for (int y = 390; y >= 30; y -= 60) Hold({50, y});
  MoveTo({50, 30});
  ASSERT_TRUE(scroll_->GetScroller().IsFlinging());
  // At the top speed of 50,000 pixels a second it comes to rest within 36 seconds.
  machine_.events.poll_time = 100 * kTimerMillisecond;
  Wait(36'000);
  EXPECT_FALSE(scroll_->GetScroller().IsFlinging());
  EXPECT_EQ(content_->GetTop(), -1200);
}

TEST_F(Scroll, TheThumbShowsThePositionAndCanBeDragged) {
  // The thumb is 400 * 400 / 1600 = 100 pixels long and covers rows 0 to 99. At -400, a third of
  // the range, it has moved a third of its 300 free pixels and covers 100 to 199.
  EXPECT_EQ(ColourAt({191, 99}), 0xFFFFFFu);
  EXPECT_EQ(ColourAt({191, 100}), 0u);
  Drag({192, 50}, {192, 164});
  EXPECT_EQ(content_->GetTop(), -400);
  EXPECT_EQ(ColourAt({191, 99}), 0u);
  EXPECT_EQ(ColourAt({191, 199}), 0xFFFFFFu);
}

TEST_F(Scroll, ADragSurvivesTheEndOfItsViews) {
  Hold({50, 100});
  scroll_->GetView()->Destroy();
  Hold({50, 50});
  MoveTo({50, 50});
  // Four more listeners must find room, so the interrupted drag may not go on holding a place.
  std::array<CDragMover, 4> others;
  for (CDragMover& other : others) EXPECT_TRUE(loop_.AddPointerListener(&other));
}

}  // namespace
