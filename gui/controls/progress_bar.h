// A number shown as a filled bar in a white frame.
#pragma once

#include "gui/controls/control.h"

class CProgressBar : public CControl {
 public:
  explicit CProgressBar(CView* parent);

  // A full scale of 0 means that `done` is a percentage.
  void SetProgress(uint32_t done, uint32_t full_scale);
  CView* GetBarView() const { return bar_view_; }

  void ApplyProperties(PropertyList properties) override;
  // The value is a percentage.
  void SetValueData(ValueData value) override;
  void SetState(ControlState state) override;
  CView* GetContentView() override { return GetView(); }

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CView* bar_view_;
};
