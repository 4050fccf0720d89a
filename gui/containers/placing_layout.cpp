/*
 * Runs the placement that derived layouts supply in Place, and holds the arithmetic for lines and
 * extents. Children that are added, removed or reordered end in Layout, and a request that comes
 * in during a placement only sets a flag that sends the running loop round again.
 */
#include "gui/containers/placing_layout.h"

#include <algorithm>

#include "gui/controls/control_style.h"
#include "platform/base/guards.h"

namespace {

// A placement settles in two rounds. The limit only stops children whose own alignment undoes every move.
constexpr int kMaxRounds = 4;

}  // namespace

void CPlacingLayout::Layout(CView* view) {
  place_again_ = true;
  if (placing_) return;
  const ScopedValue busy(placing_, true);
  for (int round = 0; round < kMaxRounds && std::exchange(place_again_, false); ++round) Place(view);
}

void CPlacingLayout::OnChildAdded(CView* view, CView* child) {
  AppendChild(child);
  Layout(view);
}

void CPlacingLayout::OnChildRemoved(CView* view, CView* child) {
  std::erase(order_, child);
  Layout(view);
}

void CPlacingLayout::ApplyOrder(CView* view) {
  if (!view || order_.empty()) return;
  view->ReorderChildren(order_);
  Layout(view);
}

void CPlacingLayout::SetAreaMetrics(const ControlStyle& style) {
  SetStartX(ScaleX(style.start_x));
  SetStartY(ScaleY(style.start_y));
  SetGapX(ScaleX(style.gap_x));
  SetGapY(ScaleY(style.gap_y));
}

void CPlacingLayout::SetLineMetrics(const ControlStyle& style, LayoutAxis scaled_like) {
  SetStartOffset(scaled_like.Scale(style.start_offset));
  SetSpacing(scaled_like.Scale(style.spacing));
}

// With offset 10, spacing 5 and sizes 30 and 40, the children land at 10 and 45.
void CPlacingLayout::PlaceInLine(std::span<CView* const> children) const {
  int32_t position = start_offset_;
  for (CView* child : children) {
    axis_.Move(child, position);
    position += axis_.Size(child) + spacing_;
  }
}

void CPlacingLayout::MeasureExtent(std::span<CView* const> children, LayoutAxis axis, int32_t margin) {
  int32_t first = children.empty() ? 0 : axis.Position(children.front());
  int32_t last = first;
  for (const CView* child : children) {
    first = std::min(first, axis.Position(child));
    last = std::max(last, axis.Position(child) + axis.Size(child));
  }
  // The margin counts on both sides: children from 10 to 85 with margin 10 give 75 + 20 = 95. No
  // children give 0, without margins.
  extent_ = first == last ? 0 : last - first + 2 * margin;
}
