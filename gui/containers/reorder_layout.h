// Visible children in one line; dragging swaps them along it.
#pragma once

#include "gui/containers/swap_layout.h"

class CReorderLayout final : public CSwapLayout {
 private:
  void PlaceAtRest(CView* view) override;
  Point Confine(const CView* dragged) const override;
  std::vector<CView*> SeenOrder(const CView* view) const override;
};
