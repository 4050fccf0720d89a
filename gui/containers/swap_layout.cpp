/*
 * Turns the moves of a dragged child into swaps. Each move is confined, then the child trades
 * homes with the neighbours it has passed, so the gap travels along with it. Placement is
 * suspended until Drop ends the drag.
 */
#include "gui/containers/swap_layout.h"

#include <cstdlib>

void CSwapLayout::Drop(CView* view) {
  if (dragged_) MoveView(dragged_, home_);
  // Cleared before Layout, because Place does nothing while a child is dragged.
  dragged_ = nullptr;
  view->ReorderChildren(SeenOrder(view));
  Layout(view);
}

void CSwapLayout::OnChildRemoved(CView* view, CView* child) {
  // Cleared first, or Place would skip a placement that the base call asks for.
  if (dragged_ == child) dragged_ = nullptr;
  CDragLayout::OnChildRemoved(view, child);
}

// The dragged child is stacked last, so a placement during the drag would move it to the end.
void CSwapLayout::Place(CView* view) {
  if (!dragged_) PlaceAtRest(view);
}

void CSwapLayout::OnChildMoved(CView* child) {
  if (!IsBeingDragged(child)) return;
  if (dragged_ != child) {
    dragged_ = child;
    home_ = PositionOf(child);
  }
  Point position = Confine(child);
  const Point first_home = home_;
  const int32_t along = axis_.Of(position);
  const int32_t direction = along > axis_.Of(home_) ? 1 : -1;
  // One report of the pointer may carry the child past several neighbours. Each swap brings its home nearer to it.
  while (CView* neighbour = FindPassedNeighbour(along, direction)) {
    const Point vacated = std::exchange(home_, PositionOf(neighbour));
    MoveView(neighbour, vacated);
  }
  // After a swap the child is put exactly on its new home, not where the drag has it.
  if (home_ != first_home) position = home_;
  MoveView(child, position);
}

CView* CSwapLayout::FindPassedNeighbour(int32_t position, int32_t direction) const {
  const int32_t size = axis_.Size(dragged_);
  // With size 40 and home 100, position 119 is too near and 120 is enough. The leading edge is
  // then 160, which also has to reach the neighbour's middle.
  if ((position - axis_.Of(home_)) * direction < size / 2) return nullptr;
  const int32_t leading_edge = direction > 0 ? position + size : position;
  const auto distance = [this, direction](const CView* child) {
    const LayoutAxis across = axis_.Across();
    // The direction's sign makes distances ahead positive both ways. Pairs compare along the axis
    // first, and the offset across it settles ties.
    return std::pair((axis_.Position(child) - axis_.Of(home_)) * direction,
                     std::abs(across.Position(child) - across.Of(home_)));
  };

  CView* nearest = nullptr;
  for (CView* child : VisibleChildrenOf(dragged_->GetParent())) {
    const int32_t middle = axis_.Position(child) + axis_.Size(child) / 2;
    if (child == dragged_ || distance(child).first <= 0 || (leading_edge - middle) * direction < 0) continue;
    if (!nearest || distance(child) < distance(nearest)) nearest = child;
  }
  return nearest;
}
