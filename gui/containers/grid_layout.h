// Packs children into rows: each goes to the first free place, flowing around those that are excluded from layout.
// Hidden children keep their place, and the extent ends at the first of them.
#pragma once

#include "gui/containers/placing_layout.h"

// In every mode but Row, a grid container keeps Left and Right to itself.
enum class GridMode : int32_t {
  Row = 0,
  Cycle = 1,  // Keeps Tab too.
  FromBottomRight = 3,
};

class CGridLayout final : public CPlacingLayout {
 public:
  void SetMode(GridMode mode) { mode_ = mode; }

 private:
  void Place(CView* view) override;
  Rect FirstCandidate(const CView* view, const CView* child) const;
  Rect NextCandidate(const CView* view, const Rect& candidate, const Rect& obstacle) const;

  GridMode mode_ = GridMode::Row;
};
