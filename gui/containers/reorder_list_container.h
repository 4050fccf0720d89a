// A scrolling row or column whose items the user puts in order by dragging. Every release reports ITEM_EVENT_ACTIVATE
// with the items' ids in the order in which they now lie.
#pragma once

#include "gui/containers/reorder_layout.h"
#include "gui/containers/scrolling_container.h"

class CReorderListContainer final : public CScrollingContainer {
 public:
  explicit CReorderListContainer(CView* parent);

  // After the items changed: places them and scrolls back to the start.
  void Relayout();

  void ApplyProperties(PropertyList properties) override;
  // The items' ids (ValueData::FromWords), in the order in which the items lie now.
  void SetValueData(ValueData value) override;

  void OnPointerUp(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnMessage(ViewMessage message) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  LayoutAxis GetAxis() const { return AxisOfOrientation(style_.orientation).value_or(kAxisX); }
  void FitAlongAxis();
  void Step(Direction direction);

  CReorderLayout* const layout_;
};
