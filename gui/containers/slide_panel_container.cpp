/*
 * Slides the whole view between its home and a place one width to the right of it. Slide sets the
 * state to reach and starts the animation; each step moves the view and keeps it shown, and the
 * end settles its place and visibility. Highlight events are ignored while the animation runs, so
 * they cannot turn a slide around half-way.
 */
#include "gui/containers/slide_panel_container.h"

namespace {

constexpr uint32_t kSlideMilliseconds = 700;
constexpr int32_t kHotCornerSize = 20;

}  // namespace

CSlidePanelContainer::CSlidePanelContainer(CView* parent)
    : CPanelContainer(parent),
      layout_(AttachLayout<CLinearLayout>(content_, kAxisX)),
      animation_(this, kSlideMilliseconds, EaseInCubic) {
  content_->SetVisible(false);
}

void CSlidePanelContainer::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  if (const auto axis = AxisOfOrientation(style_.orientation)) {
    layout_->SetLineMetrics(style_, *axis);
    layout_->SetVertical(axis->IsVertical());
  }
  style_.images.normal.DrawOn(*content_);
  layout_->Layout(content_);
}

void CSlidePanelContainer::OnHighlightOn(const PointerEvent& event) {
  if (animation_.IsRunning() || open_) return;
  // In a view 300 wide, x from 280 on with y up to 20 opens the panel.
  if (event.x < GetView()->GetWidth() - kHotCornerSize || event.y > kHotCornerSize) return;
  // Taken once, before the first slide moves the view. The steps rely on it, and closing can too,
  // because only an opened panel closes.
  if (!home_) home_ = PositionOf(GetView());
  Slide(true);
}

void CSlidePanelContainer::OnHighlightOff(const PointerEvent& event) {
  if (animation_.IsRunning() || !open_ || !event.target) return;
  // The event's x counts from its target, so the target's absolute position is added before
  // comparing. Leaving on another side keeps the panel open.
  if (event.target->GetAbsoluteX() + event.x < GetView()->GetAbsoluteX()) Slide(false);
}

bool CSlidePanelContainer::OnKeyAction(KEY_ACTION action) {
  if (action != KEY_ACTION_UP && action != KEY_ACTION_DOWN) return false;
  return Focus(FindNeighbour(*DirectionOfArrow(action)));
}

void CSlidePanelContainer::OnMessage(ViewMessage message) {
  if (message == NAV_MSG_UP || message == NAV_MSG_DOWN) {
    // The result is dropped: when no child takes the focus, Up and Down stop here instead of going
    // outwards.
    OnKeyAction(KeyOfMessage(message));
  } else if (message == CTRL_MSG_FOCUS_GAINED) {
    RecordFocusedChild();
  } else {
    GetView()->SendMessageUp(message);
  }
}

void CSlidePanelContainer::Slide(bool open) {
  open_ = open;
  animation_.Start();
  CEventLoop& loop = CEventLoop::Instance();
  for (CView* child : ChildrenOf(content_)) loop.AddFocusable(child, open);
  // The keys would go on reaching a control that is about to be hidden.
  const CView* focused = QueryFocusChain(FocusQuery::Focused);
  if (!open && focused && focused->IsDescendantOf(content_)) loop.FocusFirst();
}

void CSlidePanelContainer::OnAnimationStep(uint32_t, double progress) {
  // With the home at x 500 and a width of 300, away is 800, and a progress of 0.5 puts the view at
  // 650 either way.
  const Point away = {home_->x + GetView()->GetWidth(), home_->y};
  MoveView(GetView(), open_ ? Interpolate(away, *home_, progress) : Interpolate(*home_, away, progress));
  SetShown(true);
}

void CSlidePanelContainer::OnAnimationFinished(uint32_t) {
  // A closed panel goes back to its home as well, so that its hot corner is in the old place when
  // the view is shown again.
  MoveView(GetView(), *home_);
  SetShown(open_);
}

void CSlidePanelContainer::SetShown(bool shown) {
  for (CView* view : {GetView(), content_}) {
    if (view->IsVisible() != shown) view->SetVisible(shown);
  }
}
