#include "gui/containers/drag_layout.h"

#include <algorithm>

#include "gui/controls/control.h"

void CDragLayout::OnChildAdded(CView* view, CView* child) {
  child->SetAcceptsPointer(true);
  child->SetExcludedFromLayout(true);
  if (CControl* control = CControl::Of(child)) control->SetDragMove(true);
  child->AddListener(MakeUpdatable([this, child] { OnChildMoved(child); }),
                     kViewLeftChanged | kViewTopChanged | kViewBroughtToFront);
  CPlacingLayout::OnChildAdded(view, child);
}

void CDragLayout::OnChildRemoved(CView* view, CView* child) {
  child->SetExcludedFromLayout(false);
  if (CControl* control = CControl::Of(child)) {
    control->SetDragMove(false);
    child->SetAcceptsPointer(control->IsDraggable());
  }
  CPlacingLayout::OnChildRemoved(view, child);
}

bool CDragLayout::IsBeingDragged(const CView* child) {
  CControl* control = CControl::Of(child);
  return control && control->GetDragMover().IsDragging();
}

int32_t CDragLayout::ClampToParent(const CView* child, LayoutAxis axis, int32_t margin) {
  const int32_t last = axis.Size(child->GetParent()) - margin - axis.Size(child);
  return std::max(std::min(axis.Position(child), last), margin);
}
