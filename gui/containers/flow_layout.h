// Visible children from left to right in rows that wrap; dragging swaps them sideways.
#pragma once

#include "gui/containers/swap_layout.h"

class CFlowLayout final : public CSwapLayout {
 private:
  void PlaceAtRest(CView* view) override;
  Point Confine(const CView* dragged) const override;
  std::vector<CView*> SeenOrder(const CView* view) const override;
};
