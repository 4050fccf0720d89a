#include "gui/containers/vertical_list_container.h"

#include <algorithm>

CVerticalListContainer::CVerticalListContainer(CView* parent)
    : CScrollingContainer(parent, Orientation::Vertical), layout_(AttachLayout<CLinearLayout>(content_, kAxisY)) {
  SetClassTag(&kClassTag);
  content_->SetFitHeight(true);
}

void CVerticalListContainer::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  layout_->SetLineMetrics(style_, kAxisX);
  layout_->Layout(content_);
}

bool CVerticalListContainer::OnKeyAction(KEY_ACTION action) {
  if (action == kShowListEndAction) {
    if (CView* last = ScrollToEnd(Direction::Forward)) {
      last->NotifyPress();
      last->NotifyRelease();
    }
    return true;
  }
  switch (action) {
    case KEY_ACTION_UP:
      Step(Direction::Back);
      return true;
    case KEY_ACTION_DOWN:
      Step(Direction::Forward);
      return true;
    case KEY_ACTION_PAGE_UP:
      Page(Direction::Back);
      return true;
    case KEY_ACTION_PAGE_DOWN:
      Page(Direction::Forward);
      return true;
    case KEY_ACTION_HOME:
      Focus(ScrollToEnd(Direction::Back));
      return true;
    case KEY_ACTION_END:
      Focus(ScrollToEnd(Direction::Forward));
      return true;
    default:
      return false;
  }
}

void CVerticalListContainer::OnMessage(ViewMessage message) {
  switch (message) {
    case NAV_MSG_REVEAL_CURRENT:
      return RevealCurrent();
    case CTRL_MSG_FOCUS_GAINED:
      return RecordAndMarkFocusedChild();
    case CTRL_MSG_FOCUS_LOST:
      return;
    case MSG_CONTENT_RESIZED:
      RelayoutParent();
      GetView()->SendMessageUp(message);
      return GetView()->Redraw();
    default:
      if (!OnKeyAction(KeyOfMessage(message))) GetView()->SendMessageUp(message);
  }
}

void CVerticalListContainer::Step(Direction direction) {
  if (!GetView()->GetFocusedChild()) return;
  CView* target = FindNeighbour(direction);
  RevealIfOut(target, kAxisY, direction, ScaleY(style_.spacing));
  // Beyond the last focusable row there may be more to read.
  Focus(target ? target : ScrollToEnd(direction));
}

CView* CVerticalListContainer::ScrollToEnd(Direction direction) {
  const std::vector<CView*> rows = VisibleChildrenOf(content_);
  if (rows.empty()) return nullptr;
  CView* row = direction == Direction::Back ? rows.front() : rows.back();
  if (content_->GetHeight() > GetInnerView()->GetHeight()) Reveal(row, kAxisY, direction, ScaleX(style_.spacing));
  return direction == Direction::Back ? GetView()->FindNextFocusable(row) : GetView()->FindPrevFocusable(row);
}

void CVerticalListContainer::Page(Direction direction) {
  if (content_->GetHeight() < GetView()->GetHeight()) return;
  const int32_t shift = direction == Direction::Back ? PageUpAmount() : -PageDownAmount();
  if (shift == 0) return;
  scroll_view_->GetScroller().StopFling();
  content_->SetTop(content_->GetTop() + shift);
  FocusFirstInSight();
}

// A row that the upper edge cuts ends up whole at the lower edge.
int32_t CVerticalListContainer::PageUpAmount() const {
  const Rect list = GetView()->GetBounds();
  int32_t step = list.Height();
  for (const CView* child : VisibleChildrenOf(content_)) {
    const Rect row = child->GetBounds();
    if (row.top < list.top && row.bottom > list.top && row.bottom < list.bottom) step = list.bottom - row.bottom;
  }
  return std::min(-content_->GetTop(), step);
}

// A row that the lower edge cuts ends up whole at the upper edge.
int32_t CVerticalListContainer::PageDownAmount() const {
  const Rect list = GetView()->GetBounds();
  int32_t step = list.Height();
  for (const CView* child : VisibleChildrenOf(content_)) {
    const Rect row = child->GetBounds();
    if (row.top > list.top && row.top <= list.bottom && row.bottom > list.bottom) step = row.top - list.top;
  }
  const int32_t rest = content_->GetHeight() + content_->GetTop() - step;
  if (rest <= 0) return 0;
  return rest > step ? step : rest + step - list.Height();
}

void CVerticalListContainer::FocusFirstInSight() {
  const Rect list = GetView()->GetBounds();
  for (CView* row : ChildrenOf(content_)) {
    CView* view = GetView()->FindNextFocusable(row);
    if (view && view->GetAbsoluteY() > list.top && view->GetAbsoluteY() < list.bottom) {
      Focus(view);
      return;
    }
  }
}

void CVerticalListContainer::RevealCurrent() {
  const CView* current = gFocusedControlView;
  const bool below = SticksOut(current, kAxisY, Direction::Forward);
  if (!below && !SticksOut(current, kAxisY, Direction::Back)) return;
  ScrollTo(content_, current, GetInnerView(), ScaleY(style_.spacing), below ? ScrollEdge::End : ScrollEdge::Start);
}
