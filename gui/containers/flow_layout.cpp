#include "gui/containers/flow_layout.h"

#include <algorithm>

void CFlowLayout::PlaceAtRest(CView* view) {
  Point next = start_;
  int32_t row_height = 0;
  for (CView* child : VisibleChildrenOf(view)) {
    if (view->GetWidth() < next.x + child->GetWidth() + gap_.x) {
      next = {start_.x, next.y + std::exchange(row_height, 0) + gap_.y};
    }
    MoveView(child, next);
    row_height = std::max(row_height, child->GetHeight());
    next.x += child->GetWidth() + gap_.x;
  }
}

Point CFlowLayout::Confine(const CView* dragged) const {
  return {ClampToParent(dragged, kAxisX, start_.x), ClampToParent(dragged, kAxisY, start_.y)};
}

std::vector<CView*> CFlowLayout::SeenOrder(const CView* view) const {
  return SortedAlong(kAxisY, SortedAlong(kAxisX, ChildrenOf(view)));
}
