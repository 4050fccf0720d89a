#include "gui/containers/flow_container.h"

#include "gui/event_loop.h"

void CFlowContainer::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  layout_->SetAreaMetrics(style_);
  layout_->Layout(content_);
}

void CFlowContainer::OnPointerUp(const PointerEvent&) {
  layout_->Drop(content_);
  ReorderFocusChain(SortedAlong(kAxisX, VisibleChildrenOf(content_)));
}

bool CFlowContainer::OnKeyAction(KEY_ACTION action) {
  if (const auto direction = DirectionOfArrow(action)) {
    return Focus(QueryFocusChain(direction == Direction::Back ? FocusQuery::Previous : FocusQuery::Next));
  }
  if (action == KEY_ACTION_END) return Focus(FindChainEnd(Direction::Forward));
  if (action != KEY_ACTION_HOME) return false;
  CEventLoop::Instance().FocusFirst();
  return true;
}
