// A panel of packed controls, such as one question's row, over a band that lights up with the pointer and the focus.
// It sends ITEM_EVENT_ROW_FOCUS when the focus enters or leaves it.
#pragma once

#include "gui/containers/grid_layout.h"
#include "gui/containers/panel_container.h"

class CGridContainer final : public CPanelContainer {
 public:
  explicit CGridContainer(CView* parent);

  // Behind the children; it takes the hover and focus colours unless the style has pictures for them.
  CView* GetBandView() const { return band_; }

  void ApplyProperties(PropertyList properties) override;
  bool OnKeyAction(KEY_ACTION) override { return false; }
  void OnMessage(ViewMessage message) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void OnFocusEntered();
  void OnFocusLeft();
  void LightBand();
  void DimBand();

  CView* const band_;
  CGridLayout* const layout_;
  GridMode mode_ = GridMode::Row;
  bool holds_focus_ = false;
};
