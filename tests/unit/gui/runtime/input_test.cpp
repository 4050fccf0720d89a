/*
 * Drives the event loop with simulated pointer and key input and checks which widgets hear of it,
 * and in what order. Two recorders stand apart on the page and write each callback into one shared
 * log, which the tests take and compare as text. The event loop, dispatcher and compositor are
 * shared instances, so focus, capture and the current page persist from one step of a test to the
 * next. Later tests change that state from inside a callback, where the order of events matters
 * most.
 */
#include "gui/compositor.h"
#include "gui/input_dispatcher.h"
#include "gui/timer_manager.h"
#include "tests/unit/gui/runtime/recorder.h"

namespace {

class Input : public RuntimeTest {
 protected:
  Recorder& a_ = Add("a", {0, 0, 100, 100});
  Recorder& b_ = Add("b", {200, 0, 300, 100});
  CInputDispatcher& dispatcher_ = CInputDispatcher::Instance();
};

TEST_F(Input, AClickTakesTheFocusBetweenReleaseAndClick) {
  Focus(a_);
  ClickAt({210, 20});
  // The focus moves after the release but before the click, so a click handler already finds its
  // own widget focused. The widget that had the focus also hears of the release that happened
  // elsewhere.
  EXPECT_EQ(TakeLog(), "a.focus b.down a.elsewhere b.up a.blur b.focus b.click");
  EXPECT_EQ(b_.last_event.x, 10);
  EXPECT_EQ(CCompositor::Instance().GetCursorView()->GetAbsoluteX(), 210);
}

TEST_F(Input, OnlyANearReleaseWithoutAMoveClicks) {
  // A release may be up to 20 pixels away on each axis: (70, 70) still clicks and (71, 50) does
  // not. Once a drag has been reported there is no click, even after a move of one pixel.
  const struct {
    std::optional<Point> via;
    Point release;
    const char* expected;
  } kCases[] = {{{}, {70, 70}, "a.down a.up a.click"},
                {{}, {71, 50}, "a.down a.up"},
                {Point{51, 50}, {50, 50}, "a.down a.drag a.up"},
                {Point{5, 5}, {5, 5}, "a.down a.drag a.up"}};
  for (const auto& [via, release, expected] : kCases) {
    Hold({50, 50});
    if (via) Hold(*via);
    MoveTo(release);
    EXPECT_EQ(TakeLog(), expected);
  }
}

TEST_F(Input, AReleaseBeyondTheScreenHasNoTarget) {
  Focus(a_);
  Drag({210, 20}, {1024, 30});
  // Widget a hears of this only as the focus holder. A blur would have replaced last_event with a
  // default one, so the value also shows that a kept the focus.
  EXPECT_EQ(a_.last_event.x, 1024);
  EXPECT_EQ(a_.last_event.target, nullptr);
}

TEST_F(Input, CancellingTheCaptureReleasesWithoutAClick) {
  Hold({5, 5});
  loop_.CancelPointerCapture();
  // The pointer is still where it was pressed, so only the cancelled capture can be what prevents
  // the click.
  MoveTo({5, 5});
  EXPECT_EQ(TakeLog(), "a.down a.up");
}

TEST_F(Input, HoverPausesWhileAButtonHoldsTheCapture) {
  MoveTo({5, 5});
  EXPECT_TRUE(a_.hovered);
  Hold({5, 5}, MOUSE_BUTTON_RIGHT);
  Hold({210, 5}, MOUSE_BUTTON_RIGHT);
  // While the button is down neither widget counts as hovered, not even the one under the pointer.
  // The hover comes back with the first report without a button.
  EXPECT_FALSE(a_.hovered || b_.hovered);
  MoveTo({210, 5});
  EXPECT_TRUE(b_.hovered);
}

TEST_F(Input, ADragGetsItsReleaseWhenTheButtonsOverlap) {
  Hold({5, 5});
  Hold({210, 5});
  Hold({210, 5}, MOUSE_BUTTON_RIGHT);
  MoveTo({210, 5});
  // The release goes to a although the pointer is over b by then, because the press captured it. A
  // second button must neither swallow that release nor repeat it.
  EXPECT_EQ(TakeLog(), "a.down a.drag a.up");

  Hold({5, 5}, MOUSE_BUTTON_RIGHT);
  Hold({5, 5});
  Hold({210, 5});
  MoveTo({210, 5});
  EXPECT_EQ(TakeLog(), "a.down a.drag a.up");
}

TEST_F(Input, PressesBubbleThroughPlainViewsButClicksDoNot) {
  Box(b_.GetView(), {10, 10, 30, 30})->SetAcceptsPointer(true);
  ClickAt({215, 12});
  EXPECT_EQ(TakeLog(), "b.down b.up");
  // The position is relative to the inner view that was hit, not to b: 215 - 200 - 10 = 5.
  EXPECT_EQ(b_.last_event.x, 5);
}

TEST_F(Input, KeysGoToTheFocusThenUpOrElseToThePage) {
  // Nothing has the focus and no page view is set, so this key must leave no trace in the log.
  Press(fake::kEnter);
  CCompositor::Instance().SetCurrentPageView(b_.GetView());
  Press(fake::kEnter);
  EXPECT_EQ(TakeLog(), "b.key");

  Recorder& inner = Add("inner", {0, 0, 10, 10}, a_.GetView());
  // A refused key climbs to the parent, so both inner and a record it.
  inner.takes_keys = false;
  Focus(inner);
  Press(fake::kEnter);
  EXPECT_EQ(TakeLog(), "inner.focus inner.key a.key");

  // With forwarding on, the key goes to the current page view and a's own handler is passed over.
  a_.GetView()->SetKeyForwarding(true);
  Focus(a_);
  Press(fake::kEnter);
  EXPECT_EQ(TakeLog(), "inner.blur a.focus b.key");
}

TEST_F(Input, KeysThatPiledUpAreDroppedOnlyOnTheKeyCodePath) {
  Focus(a_);
  machine_.keyboard.Queue(fake::kUp).Queue(fake::kDown);
  Settle();
  // Up is handled and the waiting Down is dropped. Without the key code protocol both are handled,
  // so Down is the last action.
  EXPECT_EQ(a_.last_action, KEY_ACTION_UP);

  machine_.protocols.Remove(KEYCODE_INPUT_PROTOCOL::kGuid);
  loop_.Reset();
  machine_.keyboard.Queue(fake::kUp).Queue(fake::kDown);
  Settle();
  EXPECT_EQ(a_.last_action, KEY_ACTION_DOWN);
}

TEST_F(Input, TheWheelWorksAfterAShiftedKeyAndLeavesTheCursor) {
  Focus(a_);
  Press(fake::Key(u'x', EFI_LEFT_CONTROL_PRESSED));
  Hold({7, 7}, MOUSE_WHEEL_DOWN);
  EXPECT_EQ(a_.last_action, KEY_ACTION_DOWN);
  // 512 is half the screen width: the wheel report's own position must not move the cursor.
  EXPECT_EQ(CCompositor::Instance().GetCursorView()->GetLeft(), 512);
}

TEST_F(Input, TheChainKeepsItsOrderThroughEdits) {
  CView* a = a_.GetView();
  CView* b = b_.GetView();
  CView* c = Box(Page(), {});
  CView* d = Box(Page(), {});
  // Walks the chain by really moving the focus, so each call ends with the last enabled view
  // focused, and the steps below rely on that.
  auto order = [&] {
    std::vector<CView*> views;
    for (CView* view = loop_.QueryFocus(FocusQuery::FirstEnabled); view; view = loop_.QueryFocus(FocusQuery::Next)) {
      loop_.SetFocus(views.emplace_back(view));
    }
    return views;
  };
  loop_.InsertFocusables(a, std::array{c, d});
  EXPECT_THAT(order(), testing::ElementsAre(a, c, d, b));
  // The group is rearranged within the places it already holds, so a stays in front.
  loop_.ReorderFocusGroup(std::array{b, c, d});
  EXPECT_THAT(order(), testing::ElementsAre(a, b, c, d));
  // Disabled, c stays in the chain but is skipped by queries and cannot take the focus, which
  // therefore stays on d.
  loop_.AddFocusable(c, false);
  EXPECT_EQ(loop_.QueryFocus(FocusQuery::Previous), b);
  loop_.SetFocus(c);
  EXPECT_EQ(loop_.QueryFocus(FocusQuery::Focused), d);
  loop_.RemoveFocusables(b, std::array{c, d});
  EXPECT_EQ(loop_.QueryFocus(FocusQuery::Focused), nullptr);
  EXPECT_EQ(dispatcher_.GetFocusChain().GetCount(), 2u);
}

TEST_F(Input, LosingTheFocusMayRebuildTheChain) {
  Focus(a_);
  a_.on["blur"] = [&] {
    loop_.ClearFocusChains();
    loop_.AddFocusable(a_.GetView(), true);
    loop_.FocusFirst();
  };
  Focus(b_);
  // The handler rebuilds the chain without b, so the focus change already under way must be given
  // up instead of reaching b.
  EXPECT_EQ(TakeLog(), "a.focus a.blur a.focus");
  EXPECT_EQ(loop_.QueryFocus(FocusQuery::Focused), a_.GetView());
}

TEST_F(Input, AHandlerMayDestroyItsPageEvenAcrossAModalLoop) {
  CView* view = a_.GetView();
  Focus(a_);
  gFocusedControlView = view;
  Page()->SetFocusedChild(view);
  CCompositor::Instance().SetCurrentPageView(view);
  CTimerManager::Instance().AddViewTimer(view, 1, 0);
  // The view is registered as focus, page, captured view and timer target when it is destroyed.
  // The handler still uses it after a whole modal loop, so its memory must outlast the callback,
  // yet it may receive no timer, key, blur or click. Adding it to the chain again must have no
  // effect, which leaves b as the only entry.
  a_.on["up"] = [&] {
    view->Destroy();
    machine_.keyboard.Wait(kTimerSecond).Press(fake::kEnter).Then([&] { loop_.RequestModalExit(); });
    loop_.RunModal();
    view->SetBackgroundColour(kOpaqueWhite);
    (new CView(view))->SetGeometry(0, 0, 5, 5);
    loop_.AddFocusable(view, true);
  };
  ClickAt({5, 5});
  Press(fake::kEnter);
  EXPECT_EQ(TakeLog(), "a.focus a.down a.up");
  EXPECT_EQ(ColourAt({5, 5}), 0u);
  EXPECT_FALSE(gFocusedControlView || Page()->GetFocusedChild() || dispatcher_.GetCapturedView());
  EXPECT_EQ(dispatcher_.GetFocusChain().GetCount(), 1u);
}

TEST_F(Input, EndingAnInnerModalLoopEndsTheOuterOneToo) {
  Focus(a_);
  a_.on["key"] = [&] { loop_.RunModal(); };
  // One exit request has to unwind both loops, or the run would not return.
  machine_.keyboard.Press(fake::kEnter).Then([&] { loop_.RequestModalExit(); });
  EXPECT_EQ(machine_.Run([&] { loop_.RunModal(); }), fake::Outcome::Returned);

  gModalAbort = true;
  loop_.RunModal();
  // An abort flag set beforehand ends the loop at once and is left set.
  EXPECT_TRUE(gModalAbort);
}

TEST_F(Input, TheToolkitCanBeStartedAgainAndAgain) {
  Settle();
  // Counted after settling, so that pending work is not mistaken for growth. Repeated starts may
  // free blocks but must not add to them.
  const size_t blocks = machine_.memory.LiveBlocks();
  for (int run = 0; run < 12; ++run) ASSERT_TRUE(CRootWidget::Instance().CreateViews(1024, 768));
  EXPECT_LE(machine_.memory.LiveBlocks(), blocks);
  Add("c", {0, 0, 9, 9}, CRootWidget::Instance().GetView()).GetView()->SetBackgroundColour(0xFF123456);
  ClickAt({1, 1});
  MoveAway();
  EXPECT_EQ(TakeLog(), "c.down c.up c.click");
  EXPECT_EQ(ColourAt({1, 1}), 0x123456u);
}

}  // namespace
