#include "gui/containers/container.h"

#include "gui/event_loop.h"

std::optional<Direction> DirectionOfArrow(KEY_ACTION action) {
  if (action == KEY_ACTION_LEFT || action == KEY_ACTION_UP) return Direction::Back;
  if (action == KEY_ACTION_RIGHT || action == KEY_ACTION_DOWN) return Direction::Forward;
  return std::nullopt;
}

std::optional<LayoutAxis> AxisOfOrientation(int32_t orientation) {
  constexpr int32_t kVertical = 0;
  constexpr int32_t kHorizontal = 1;
  if (orientation == kVertical) return kAxisY;
  if (orientation == kHorizontal) return kAxisX;
  return std::nullopt;
}

void CContainer::RecordFocusedChild() {
  GetView()->SetFocusedChild(gFocusedControlView);
  gFocusedControlView = GetView();
  GetView()->SendMessageUp(CTRL_MSG_FOCUS_GAINED);
}

void CContainer::RecordAndMarkFocusedChild() {
  RecordFocusedChild();
  GetView()->UpdateFocusMark();
}

CView* CContainer::FindNeighbour(Direction direction) const {
  const CView* child = GetView()->GetFocusedChild();
  if (!child) return nullptr;
  if (direction == Direction::Back) return GetView()->FindPrevFocusable(child->GetPrevSibling());
  return GetView()->FindNextFocusable(child->GetNextSibling());
}

CView* CContainer::FindFromFarEnd(Direction direction) {
  if (!GetView()->GetFocusedChild()) return nullptr;
  if (direction == Direction::Back) return GetView()->FindPrevFocusable(GetContentView()->GetLastChild());
  return GetView()->FindNextFocusable(GetContentView()->GetFirstChild());
}

void CContainer::MoveFocusWithWrap(Direction direction) {
  if (!Focus(FindNeighbour(direction))) Focus(FindFromFarEnd(direction));
}

bool CContainer::Focus(CView* view) {
  if (view) CEventLoop::Instance().SetFocus(view);
  return view != nullptr;
}

CView* CContainer::FindChainEnd(Direction direction) {
  return QueryFocusChain(direction == Direction::Back ? FocusQuery::FirstEnabled : FocusQuery::LastEnabled);
}

bool CContainer::RelayoutParent() {
  CView* parent = GetView()->GetParent();
  if (!parent || !parent->GetLayout()) return false;
  parent->GetLayout()->ApplyOrder(parent);
  return true;
}
