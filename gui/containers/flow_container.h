// Rows of controls that wrap, and that the user rearranges by dragging. The keyboard follows the new order.
#pragma once

#include "gui/containers/flow_layout.h"
#include "gui/containers/panel_container.h"

class CFlowContainer final : public CPanelContainer {
 public:
  explicit CFlowContainer(CView* parent) : CPanelContainer(parent), layout_(AttachLayout<CFlowLayout>(content_)) {}

  void ApplyProperties(PropertyList properties) override;
  void OnPointerUp(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override;

 private:
  CFlowLayout* const layout_;
};
