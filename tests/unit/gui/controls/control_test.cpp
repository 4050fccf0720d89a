/*
 * Tests what controls have in common: how keys, focus and hover travel to a parent, how frames
 * take their colours, how properties are applied again, and how dragging and scrolling move views.
 * A listening widget often stands in as the parent and records what reaches it. Most checks
 * compare geometry or pixels after simulated input, with waits where an animation or a repaint has
 * to pass.
 */
#include "gui/controls/control.h"

#include "gui/compositor.h"
#include "gui/input_dispatcher.h"
#include "tests/unit/gui/controls/control_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum Property;

// A container that only takes notes.
struct Listener : CWidget {
  // Covers the whole test area, so pointer events that a child passes up still fall inside it.
  explicit Listener(CView* parent) : CWidget(parent) { GetView()->SetGeometry(0, 0, 800, 600); }
  void OnMessage(ViewMessage message) override { messages.push_back(message); }
  bool OnKeyAction(KEY_ACTION action) override { return keys.push_back(action), true; }
  void OnPointerUp(const PointerEvent&) override { ++releases; }

  std::vector<ViewMessage> messages;
  std::vector<KEY_ACTION> keys;
  int releases = 0;
};

// The using declarations make the scroll methods public, so that a test can call them directly.
struct Scroller : CControl {
  using CControl::AnimateScrollTo;
  using CControl::CControl;
  using CControl::ScrollTo;
};

using Control = ControlFixture;

TEST_F(Control, NavigationKeysBecomeMessagesAndOthersBubble) {
  auto* list = new Listener(Page());
  Focus(Add<CControl>({}, {}, list->GetView()));
  for (uint16_t scan : {SCAN_LEFT, SCAN_RIGHT, SCAN_UP, SCAN_DOWN, SCAN_PAGE_UP, SCAN_PAGE_DOWN, SCAN_HOME, SCAN_END}) {
    Press(fake::ScanKey(scan));
  }
  Press(fake::kTab);
  Press(fake::kEnter);
  // The first message comes from focusing the control during setup; the nine after it match the
  // eight scan codes and Tab in order. Enter is not navigation and arrives as a key action
  // instead.
  EXPECT_THAT(list->messages, ElementsAre(CTRL_MSG_FOCUS_GAINED, NAV_MSG_LEFT, NAV_MSG_RIGHT, NAV_MSG_UP, NAV_MSG_DOWN,
                                          NAV_MSG_PAGE_UP, NAV_MSG_PAGE_DOWN, NAV_MSG_HOME, NAV_MSG_END, NAV_MSG_TAB));
  EXPECT_THAT(list->keys, ElementsAre(KEY_ACTION_SELECT));
}

TEST_F(Control, FocusNewsPassesThroughAControlButHoverDoesNot) {
  auto* list = new Listener(Page());
  auto& outer = Add<CControl>({}, {}, list->GetView());
  auto& inner = Add<CControl>({{Left, 0}, {Top, 0}}, {}, outer.GetView());
  // Comes before the focus, so a hover message would show up in the list as an extra entry.
  Hover(inner);
  EXPECT_TRUE(inner.IsHovered());
  Focus(inner);
  EXPECT_THAT(list->messages, ElementsAre(CTRL_MSG_FOCUS_GAINED));
  EXPECT_EQ(gFocusedControlView.get(), inner.GetView());

  // Destroying the outer control takes the focused inner one with it, so the global focus must be
  // cleared before the next key looks for a target.
  outer.GetView()->Destroy();
  Press(fake::kDown);
  EXPECT_EQ(gFocusedControlView.get(), nullptr);
}

TEST_F(Control, TheCursorChangesOnlyOverAControlThatReports) {
  auto& control = Add<CControl>({});
  const CView* cursor = CCompositor::Instance().GetCursorView();
  Hover(control);
  EXPECT_EQ(PictureOn(cursor), kActiveCursorImage);
  MoveAway();
  EXPECT_EQ(PictureOn(cursor), kCursorImage);
  // The same control without a callback has nobody to report to, so the pointer keeps its ordinary
  // shape.
  control.SetItemCallback(nullptr);
  Hover(control);
  EXPECT_EQ(PictureOn(cursor), kCursorImage);
}

TEST_F(Control, FrameColoursFollowTheStateAndZeroKeepsTheLastOne) {
  auto& control = Add<CResponsiveControl>({{Fill, true},
                                           {FillColour, 0xFF000001},
                                           {FocusedFillColour, 0xFF000002},
                                           {DisabledFillColour, 0xFF000003},
                                           {HoverFillColour, 0xFF000004}});
  // No fill is given for focus and hover together, so the third look keeps the focused 2.
  EXPECT_THAT(InEveryLook(control, [&] { return ColourAt(control, 10, 10); }), ElementsAre(1, 2, 2, 4, 3));
  // The fill stops short of the frame's edge, so this corner pixel is not painted.
  EXPECT_EQ(ColourAt(control, 2, 2), 0u);

  // The default border, inside the shadow's room, is opaque: white, and the accent while focused or hovered.
  auto& framed = Add<CResponsiveControl>({{Top, 300}, {Border, true}});
  EXPECT_THAT(InEveryLook(framed, [&] { return ColourAt(framed, 100, 3); }),
              ElementsAre(0xFFFFFFu, 0xF2B700u, 0xF2B700u, 0xF2B700u, 0xF2B700u));
}

TEST_F(Control, DisabledUnderThePointerItDoesNotComeBackHovered) {
  auto& control = Add<CResponsiveControl>({});
  Hover(control);
  control.SetState(ControlState::Disabled);
  MoveAway();
  Hover(control);
  // The pointer is over the control when it becomes normal again, but it came in while the control
  // was disabled, and that entry does not count.
  control.SetState(ControlState::Normal);
  EXPECT_FALSE(control.IsHovered());
}

TEST_F(Control, ASecondPropertyListDropsFilesAndFontButKeepsIdsAndColours) {
  // The file takes precedence over picture 7, so the id is only seen in the style.
  auto& control = Add<CControl>({{ImageFile, &kPictureFile}, {FontKey, &kPictureFile}, {Image, 7}, {TextColour, 5}});
  control.GetView()->SetDrawImage(true);
  EXPECT_EQ(PictureOn(control.GetView()), kPictureFileColour);
  // The list names neither file, font, id nor colour, so what is left afterwards is what outlives
  // a new list. Left appears twice to show that the last entry wins.
  const PropertyRecord second[] = {{Left, 1}, {Left, -2}};
  control.ApplyProperties(second);
  EXPECT_FALSE(control.Style().images.normal.file || control.Style().font_key);
  EXPECT_EQ(control.Style().images.normal.id, 7);
  EXPECT_EQ(control.Style().text.normal, 5u);
  EXPECT_EQ(control.GetView()->GetLeft(), -2);
}

TEST_F(Control, ScrollsAChildToEitherEdge) {
  auto& viewport = Add<Scroller>({{Width, 100}, {Height, 100}});
  auto* content = new CView(viewport.GetView());
  auto* child = new CView(content);
  child->SetGeometry(300, 200, 30, 20);
  const auto position = [&] { return Point{content->GetLeft(), content->GetTop()}; };

  // To put the child's right edge 5 inside the viewport, the content moves to 100 - 5 - 30 - 300 =
  // -235. At 50 ms it is under way but not yet at the halfway point of about -117.
  viewport.AnimateScrollTo(content, child, viewport.GetView(), 5, ScrollAxis::Horizontal, ScrollEdge::End);
  Wait(50);
  EXPECT_THAT(position().x, testing::AllOf(testing::Lt(0), testing::Gt(-117)));
  Wait(60);
  EXPECT_EQ(position(), (Point{-235, 0}));

  viewport.AnimateScrollTo(content, child, viewport.GetView(), 5, ScrollAxis::Vertical, ScrollEdge::End);
  // The direct scroll must replace the animation just started. That one would have ended at 100 -
  // 5 - 20 - 200 = -125, while the start edge gives 5 - 200 = -195.
  viewport.ScrollTo(content, child, viewport.GetView(), 5, ScrollEdge::Start);
  Wait(110);
  EXPECT_EQ(position(), (Point{-235, -195}));
}

TEST_F(Control, MovingGoesBeforeResizingAndTheParentLearnsOfTheDrop) {
  auto* list = new Listener(Page());
  auto& control = Add<CControl>({}, {}, list->GetView());
  // A later sibling, so the control is the last child afterwards only if the drag has brought it
  // to the front.
  new CView(list->GetView());
  control.SetDragMove(true);
  control.SetDragResize(true);
  control.SetDragScroll(true);
  // All three kinds of drag are on, and moving wins: the position shifts by (40, 20), the size
  // stays, and the parent gets the release.
  Drag({110, 110}, {150, 130});
  EXPECT_EQ(control.GetView()->GetBounds(), Rect::FromSize(140, 120, 200, 40));
  EXPECT_EQ(list->GetView()->GetLastChild(), control.GetView());
  EXPECT_EQ(list->releases, 1);

  control.SetDragMove(false);
  control.GetDragResizer().SetWidthRange({50, 220});
  // The width would be 200 + 500 = 700 and is held at 220; the height, 40 - 10 = 30, has no such
  // limit set.
  Drag({150, 130}, {650, 120});
  MoveAway();
  EXPECT_EQ(control.GetView()->GetBounds(), Rect::FromSize(140, 120, 220, 30));

  control.SetDragResize(false);
  // With only drag scrolling left the control still follows the pointer, but the parent hears of
  // no further release.
  Drag({150, 130}, {160, 150});
  EXPECT_EQ(control.GetView()->GetBounds(), Rect::FromSize(150, 140, 220, 30));
  EXPECT_EQ(list->releases, 1);
}

TEST_F(Control, DestroyedInMidDragItGivesUpItsListenerSlot) {
  // Repeated so that slots left behind by destroyed controls would add up. Rounds alternate
  // between resizing and moving, and both bring the right edge from 300 to 310.
  for (int round = 0; round < 12; ++round) {
    auto& control = Add<CControl>({});
    round % 2 ? control.SetDragMove(true) : control.SetDragResize(true);
    Hold({110, 110});
    Hold({120, 110});
    EXPECT_EQ(control.GetView()->GetBounds().right, 310) << round;
    // The button is still held here, so the drag has no release to end it.
    control.GetView()->Destroy();
    MoveAway();
  }
  EXPECT_THAT(TakeReports(), IsEmpty());
}

TEST_F(Control, ABareFramePaintsShadowBorderAndFillAroundItsContent) {
  Page()->SetBackgroundColour(0xFF0000FF);
  auto* frame = new CControlFrame(Page());
  frame->GetView()->SetGeometry(100, 100, 200, 100);
  frame->GetView()->SetShadow(true);
  Wait(1);
  // The inner view is inset by 30 on each side: 200 - 60 = 140 wide and 100 - 60 = 40 high.
  EXPECT_EQ(frame->GetInnerView()->GetBounds(), Rect::FromSize(130, 130, 140, 40));
  // White at half strength over the blue page: red and green rise to 0x80 and blue stays full.
  EXPECT_EQ(ColourAt(*frame, 100, 50), 0x8080FFu);
  // The shadow, outside the border at y = 10, only darkens the blue of the page.
  EXPECT_LT(ColourAt(*frame, 100, 7), 0x0000F0u);
  EXPECT_EQ(ColourAt(*frame, 100, 10), 0x404040u);
}

}  // namespace
