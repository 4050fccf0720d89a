#include "gui/controls/line_chart.h"

#include <algorithm>

#include "gui/images/image_cache.h"
#include "platform/kit/canvas.h"

namespace {

constexpr uint16_t kAreaPicture = 1838;
constexpr Colour kSampleLineColour = 0x77FFFFFF;

}  // namespace

void CLineChart::AppendSample(uint16_t sample) {
  if (samples_.empty()) return;
  std::shift_left(samples_.begin(), samples_.end(), 1);
  samples_.back() = sample;
  GetView()->Redraw();
}

void CLineChart::SetFanCurve(const FanCurveBlock& block) {
  fan_ = block;
  GetView()->Redraw();
}

void CLineChart::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    if (record.Id() == Property::Width) samples_.assign(std::max(record.Int(), 0), 0);
    if (record.Id() == Property::FanCurve && record.FanCurve()) fan_ = *record.FanCurve();
    if (record.Id() == Property::Chart && record.Chart()) chart_ = *record.Chart();
    if (record.Id() == Property::GraphOriginX) origin_x_ = record.Int();
    if (record.Id() == Property::GraphOriginY) origin_y_ = record.Int();
    if (record.Id() == Property::LineColour) line_colour_ = record.Colour();
    if (record.Id() == Property::TickPeriod) {
      CTimerManager::Instance().RemoveTimer(timer_);
      timer_ = CTimerManager::Instance().AddViewTimer(GetView(), record.Number(), 0);
    }
  }
  GetView()->SetDrawImage(true);
}

void CLineChart::OnTimer(uint32_t) { Send(ITEM_EVENT_TICK); }

void CLineChart::Paint(Canvas& canvas) {
  CControl::Paint(canvas);
  if (chart_.shows_fan_curve) return PaintFanCurve(canvas);
  PaintSamples(canvas);
}

void CLineChart::PaintFanCurve(Canvas& canvas) const {
  const auto slot = FanCurveSlot(fan_.selected_profile);
  if (!slot) return;
  FanCurve curve = fan_.curves[*slot];
  // The user cannot move the manual curve's first point, so the curve starts flat.
  if (fan_.selected_profile == FanProfile::Manual) curve.duty[0] = curve.duty[1];

  std::vector<PointF> points = {{origin_x_, GetInnerView()->GetHeight() - origin_y_},
                                {origin_x_, origin_y_ + curve.duty.front()}};
  for (size_t i = 0; i < kFanCurvePoints; ++i) {
    points.emplace_back(origin_x_ + curve.temperature[i], origin_y_ + curve.duty[i]);
  }
  points.emplace_back(GetView()->GetWidth() - origin_x_, origin_y_ + curve.duty.back());
  canvas.DrawPolyline(points, {.colour = line_colour_});
}

void CLineChart::PaintSamples(Canvas& canvas) const {
  if (samples_.empty() || chart_.sample_maximum == 0) return;
  const int32_t floor = GetInnerView()->GetHeight();
  const int32_t height = GetView()->GetHeight();

  std::vector<PointF> line;
  for (uint16_t sample : samples_) line.emplace_back(line.size(), floor - height * sample / chart_.sample_maximum);

  Path area;
  area.MoveTo({0, floor});
  for (PointF point : line) area.LineTo(point);
  area.LineTo({line.back().x, height});
  area.LineTo({0, height});
  area.Close();

  const Bitmap& picture = *CImageCache::Instance().GetByHiiImageId(style_.images.normal.package, kAreaPicture);
  canvas.Save();
  canvas.ClipPath(area);
  canvas.DrawBitmapRect(picture, picture.Bounds(), {0, 0, GetView()->GetWidth(), height});
  canvas.Restore();
  canvas.DrawPolyline(line, {.colour = kSampleLineColour});
}
