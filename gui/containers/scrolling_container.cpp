/*
 * Nests a content view in a viewport in the frame, and scrolls the content after the focus.
 * Derived containers name the side that the focus moves towards, and RevealIfOut scrolls only if
 * the target reaches past the frame there.
 */
#include "gui/containers/scrolling_container.h"

CScrollingContainer::CScrollingContainer(CView* parent, Orientation scrolling)
    : CContainer(parent),
      scroll_view_(new CScrollView(GetInnerView(), scrolling)),
      viewport_(scroll_view_->GetView()),
      content_(new CView(viewport_)) {
  scroll_view_->SetContent(content_);
}

void CScrollingContainer::OnWidthChanged() {
  CControl::OnWidthChanged();
  FitToFrame(kAxisX);
}

void CScrollingContainer::OnHeightChanged() {
  CControl::OnHeightChanged();
  FitToFrame(kAxisY);
}

void CScrollingContainer::FitToFrame(LayoutAxis axis) {
  const int32_t size = axis.Size(GetInnerView());
  // Content for which Fits holds keeps its own size, while the viewport follows the frame in
  // either case.
  if (!axis.Fits(content_)) axis.Resize(content_, size);
  axis.Resize(viewport_, size);
}

bool CScrollingContainer::SticksOut(const CView* view, LayoutAxis axis, Direction direction) const {
  if (!view || !view->IsDescendantOf(content_)) return false;
  // With a frame from 100 to 300, a view from 280 to 320 sticks out forwards but not back.
  if (direction == Direction::Back) return axis.ScreenStart(view) < axis.ScreenStart(GetInnerView());
  return axis.ScreenEnd(view) > axis.ScreenEnd(GetInnerView());
}

void CScrollingContainer::Reveal(const CView* view, LayoutAxis axis, Direction direction, int32_t margin) {
  // A fling that is still running would move the content against the animation.
  scroll_view_->GetScroller().StopFling();
  AnimateScrollTo(content_, view, GetInnerView(), margin,
                  axis.IsVertical() ? ScrollAxis::Vertical : ScrollAxis::Horizontal,
                  direction == Direction::Back ? ScrollEdge::Start : ScrollEdge::End);
}

void CScrollingContainer::RevealIfOut(const CView* view, LayoutAxis axis, Direction direction, int32_t margin) {
  if (SticksOut(view, axis, direction)) Reveal(view, axis, direction, margin);
}

bool CScrollingContainer::FocusChainEnd(LayoutAxis axis, Direction direction) {
  CView* end = FindChainEnd(direction);
  if (!Focus(end)) return false;
  // The start is shown from the first child, not from the focused one, so that whatever lies
  // before the first focusable item comes into sight too.
  const CView* revealed = direction == Direction::Back ? content_->GetFirstChild() : end;
  RevealIfOut(revealed, axis, direction, ScaleX(style_.spacing));
  return true;
}
