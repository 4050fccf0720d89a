#include "gui/containers/grid_layout.h"

#include <algorithm>

namespace {

// Packing from the bottom right has figures of its own.
constexpr int32_t kRightMargin = 10;
constexpr int32_t kLeftwardGap = 15;

const Rect* FindObstacle(std::span<const Rect> taken, const Rect& candidate) {
  for (const Rect& rect : taken) {
    if (rect.Intersects(candidate)) return &rect;
  }
  return nullptr;
}

}  // namespace

void CGridLayout::Place(CView* view) {
  std::vector<CView*> children = ChildrenOf(view);
  const auto first_hidden = std::find_if_not(children.begin(), children.end(), [](CView* c) { return c->IsVisible(); });
  const std::vector<CView*> measured(children.begin(), first_hidden);
  if (mode_ == GridMode::FromBottomRight) std::reverse(children.begin(), children.end());

  std::vector<Rect> taken;
  for (const CView* child : children) {
    if (!child->IsExcludedFromLayout()) continue;
    taken.push_back(Rect::FromSize(child->GetLeft(), child->GetTop(), child->GetWidth(), child->GetHeight()));
  }
  for (CView* child : children) {
    if (child->IsExcludedFromLayout()) continue;
    Rect place = FirstCandidate(view, child);
    while (const Rect* obstacle = FindObstacle(taken, place)) place = NextCandidate(view, place, *obstacle);
    MoveView(child, {place.left, place.top});
    taken.push_back(place);
  }
  MeasureExtent(measured, kAxisY, start_.y);
}

Rect CGridLayout::FirstCandidate(const CView* view, const CView* child) const {
  const int32_t width = child->GetWidth();
  const int32_t height = child->GetHeight();
  if (mode_ != GridMode::FromBottomRight) return Rect::FromSize(start_.x, start_.y, width, height);
  return Rect::FromSize(view->GetWidth() - width - kRightMargin, view->GetHeight() - height, width, height);
}

// Every candidate lies further along its row or lower down, so the search ends. A negative gap would break that.
Rect CGridLayout::NextCandidate(const CView* view, const Rect& candidate, const Rect& obstacle) const {
  const int32_t width = candidate.Width();
  const bool leftward = mode_ == GridMode::FromBottomRight;
  const int32_t x = leftward ? obstacle.left - width - kLeftwardGap : obstacle.right + std::max(gap_.x, 0);
  const bool fits = leftward ? x >= 0 : x + width <= view->GetWidth();
  if (fits) return Rect::FromSize(x, candidate.top, width, candidate.Height());
  return Rect::FromSize(start_.x, obstacle.bottom + std::max(gap_.y, 0), width, candidate.Height());
}
