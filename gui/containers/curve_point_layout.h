// The points of a fan curve, in the order in which they were added. It places none of them, but keeps a dragged one
// apart from its neighbours and the duty from falling with the temperature.
#pragma once

#include "gui/containers/drag_layout.h"

class CCurvePointLayout final : public CDragLayout {
 public:
  std::span<CView* const> GetPoints() const { return order_; }
  void SetActive(bool active) { active_ = active; }
  // The one that follows a dragged point.
  static void HideTooltip();

  void OnChildAdded(CView* view, CView* point) override;

 private:
  void Place(CView*) override {}
  void OnChildMoved(CView* point) override;

  int32_t ConfineLeft(size_t index) const;
  int32_t ConfineTop(size_t index) const;
  void LevelNeighbours(size_t index) const;

  bool active_ = true;
};
