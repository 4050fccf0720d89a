// Draws either a fan's selected curve or a history of samples, one sample to a pixel column.
#pragma once

#include <span>
#include <vector>

#include "gui/controls/control.h"
#include "gui/controls/fan_curve_block.h"
#include "gui/timer_manager.h"

struct ChartRecord {
  bool shows_fan_curve = false;
  uint16_t sample_maximum = 0;  // The sample that reaches the top. With 0 no samples are drawn.
};

class CLineChart : public CControl {
 public:
  using CControl::CControl;

  // The caller redraws the view after writing here.
  std::span<uint16_t> Samples() { return samples_; }
  // Drops the oldest sample and redraws.
  void AppendSample(uint16_t sample);
  // The curves must be in pixels. Redraws.
  void SetFanCurve(const FanCurveBlock& block);

  // With Property::TickPeriod the chart sends ITEM_EVENT_TICK, which asks the application for new data.
  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return GetView(); }

  void Paint(Canvas& canvas) override;
  void OnTimer(uint32_t argument) override;

 private:
  void PaintFanCurve(Canvas& canvas) const;
  void PaintSamples(Canvas& canvas) const;

  std::vector<uint16_t> samples_;
  ChartRecord chart_;
  FanCurveBlock fan_ = {};
  int32_t origin_x_ = 0;
  int32_t origin_y_ = 0;
  uint32_t line_colour_ = 0xFFF2B700;
  TimerId timer_ = kNoTimer;
};
