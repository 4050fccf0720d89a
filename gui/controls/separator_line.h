// A horizontal rule in the control's text colour.
#pragma once

#include "gui/controls/control.h"

class CSeparatorLine final : public CControl {
 public:
  explicit CSeparatorLine(CView* parent);

  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return line_; }

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CView* const line_;
};
