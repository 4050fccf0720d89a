#include "gui/containers/linear_layout.h"

void CLinearLayout::Place(CView* view) {
  std::vector<CView*> children = VisibleChildrenOf(view);
  std::erase_if(children, [](const CView* child) { return child->IsExcludedFromLayout(); });
  PlaceInLine(children);
  // Hiding the last child moves nothing, so nothing else would shrink a view that fits its children.
  view->AutoSize();
}
