#include "gui/containers/tree_node_layout.h"

void CTreeNodeLayout::Place(CView* view) {
  const std::vector<CView*> children = VisibleChildrenOf(view);
  int32_t y = start_.y;
  for (CView* child : children) {
    MoveView(child, {start_.x + kIndent, y});
    y += child->GetHeight() + gap_.y;
  }
  MeasureExtent(children, kAxisY, start_.y);
}
