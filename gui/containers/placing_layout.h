// What every layout of the toolkit is built on: its settings, the order in which the children were added, and a
// placement that is safe against the views asking for another one while it moves them.
#pragma once

#include <vector>

#include "gui/containers/child_views.h"
#include "gui/layout.h"

struct ControlStyle;

class CPlacingLayout : public CLayout {
 public:
  void Layout(CView* view) final;
  void OnChildAdded(CView* view, CView* child) override;
  void OnChildRemoved(CView* view, CView* child) override;
  void AppendChild(CView* child) override { order_.push_back(child); }
  void ApplyOrder(CView* view) override;

  // For layouts that fill an area.
  void SetStartX(int32_t x) final { start_.x = x; }
  void SetStartY(int32_t y) final { start_.y = y; }
  void SetGapX(int32_t x) final { gap_.x = x; }
  void SetGapY(int32_t y) final { gap_.y = y; }
  void SetAreaMetrics(const ControlStyle& style);

  // For layouts that fill a line.
  void SetVertical(bool vertical) final { axis_ = LayoutAxis(vertical); }
  void SetStartOffset(int32_t offset) final { start_offset_ = offset; }
  void SetSpacing(int32_t spacing) final { spacing_ = spacing; }
  void SetLineMetrics(const ControlStyle& style, LayoutAxis scaled_like);

  // The room that the children took at the last placement, margins included, where the layout measures it.
  int32_t GetExtent() const { return extent_; }

 protected:
  virtual void Place(CView* view) = 0;

  void PlaceInLine(std::span<CView* const> children) const;
  void MeasureExtent(std::span<CView* const> children, LayoutAxis axis, int32_t margin);

  std::vector<CView*> order_;
  Point start_;
  Point gap_;
  LayoutAxis axis_ = kAxisX;
  int32_t start_offset_ = 0;
  int32_t spacing_ = 0;

 private:
  int32_t extent_ = 0;
  bool placing_ = false;
  bool place_again_ = false;
};

// Gives `view` a new layout, which lives as long as the view does.
template <typename T, typename... Arguments>
T* AttachLayout(CView* view, Arguments... arguments) {
  const Ref<T> layout = MakeRef<T>(arguments...);
  view->SetLayout(layout);
  return layout.get();  // NOLINT(clang-analyzer-cplusplus.NewDelete): the view holds a reference
}
