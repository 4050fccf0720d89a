// A picture, with an optional second one drawn over it while the pointer is there.
#pragma once

#include "gui/controls/responsive_control.h"

class CImage : public CResponsiveControl {
 public:
  explicit CImage(CView* parent);

  CView* GetOverlayView() const { return overlay_view_; }

  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return main_view_; }
  void UpdateStateColors() override;

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  CView* main_view_;
  CView* overlay_view_;
};
