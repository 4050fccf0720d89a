// A reading from 0 to 900 on a round dial: a painted scale, a face and a needle that turn, and the value as text.
#pragma once

#include "gui/controls/control.h"

class CDialGauge : public CControl {
 public:
  explicit CDialGauge(CView* parent);

  void SetUnitText(std::u16string_view unit);
  CView* GetNeedleView() const { return needle_view_; }
  CTextLabel& GetLabel() const { return *label_; }

  void ApplyProperties(PropertyList properties) override;
  void SetValueData(ValueData value) override;
  void SetConstraints(Constraints constraints) override;
  CView* GetContentView() override { return GetView(); }

  void Paint(Canvas& canvas) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void PaintScale(Canvas& canvas) const;
  void PaintCentredText(Canvas& canvas, std::u16string_view text, int32_t size, float baseline) const;

  CView* dial_view_;
  CView* needle_view_;
  CTextLabel* label_;
  ControlImage gauge_image_;
  ControlImage dial_image_;
  ControlImage needle_image_;
  float start_angle_ = 0;
  float end_angle_ = 0;
  DisplayMode display_mode_ = DisplayMode::Signed;
  std::u16string unit_;
};
