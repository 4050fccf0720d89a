/*
 * Supplies what the swapping layout needs for a single line: the resting places, the limits of a
 * drag and the order read from the positions.
 */
#include "gui/containers/reorder_layout.h"

void CReorderLayout::PlaceAtRest(CView* view) {
  const std::vector<CView*> children = VisibleChildrenOf(view);
  PlaceInLine(children);
  MeasureExtent(children, axis_, start_offset_);
}

Point CReorderLayout::Confine(const CView* dragged) const {
  const int32_t along = ClampToParent(dragged, axis_, start_offset_);
  // Only the coordinate along the line follows the drag; the other stays that of the home.
  return axis_.IsVertical() ? Point{home_.x, along} : Point{along, home_.y};
}

std::vector<CView*> CReorderLayout::SeenOrder(const CView* view) const { return SortedAlong(axis_, ChildrenOf(view)); }
