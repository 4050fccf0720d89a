#include "gui/containers/fan_curve_container.h"

#include <algorithm>

#include "platform/kit/canvas.h"

namespace {

constexpr Colour kPresetColour = 0xFFF2B700;
constexpr Colour kSavedColour = 0xFFCCCCCC;
constexpr Colour kEditedColour = 0xFFFF0000;
constexpr float kLineWidth = 2;

}  // namespace

CFanCurveContainer::CFanCurveContainer(CView* parent)
    : CPanelContainer(parent), layout_(AttachLayout<CCurvePointLayout>(content_)) {}

void CFanCurveContainer::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    if (record.Id() == Property::FanCurve && record.FanCurve()) SetBlock(*record.FanCurve());
    if (record.Id() == Property::GraphOriginX) origin_.x = record.Int();
    if (record.Id() == Property::GraphOriginY) origin_.y = record.Int();
  }
}

void CFanCurveContainer::SetBlock(const FanCurveBlock& block) {
  block_ = block;
  drive_mode_ = block.drive_mode;
  SetFanOff(block.fan_off != 0);
}

void CFanCurveContainer::SetFanOff(bool off) {
  fan_off_ = off;
  GetView()->Redraw();
}

void CFanCurveContainer::SetMode(FanProfile mode) {
  mode_ = mode;
  const bool manual = mode == FanProfile::Manual;
  const std::span<CView* const> points = layout_->GetPoints();
  for (CView* point : points) point->SetVisible(manual && point != points.front() && point != points.back());
  layout_->SetActive(manual);
  GetView()->Redraw();
}

std::span<CView* const> CFanCurveContainer::GetPointViews() const {
  return layout_->GetPoints().first(std::min(layout_->GetPoints().size(), kFanCurvePoints));
}

FanCurve CFanCurveContainer::GetPoints() const {
  FanCurve curve = {};
  for (size_t i = 0; const CView* point : GetPointViews()) {
    curve.temperature[i] = point->GetLeft();
    curve.duty[i++] = point->GetTop();
  }
  return curve;
}

void CFanCurveContainer::SetPoints(const FanCurve& curve) {
  const std::span<CView* const> points = GetPointViews();
  for (size_t i = 0; i < points.size(); ++i) MoveView(points[i], {curve.temperature[i], curve.duty[i]});
}

void CFanCurveContainer::SavePoints() {
  if (!GetPointViews().empty()) SavedCurve() = GetPoints();
  block_.fan_off = fan_off_;
  block_.drive_mode = drive_mode_;
  if (mode_ == FanProfile::Manual) changed_ = false;
  GetView()->Redraw();
}

void CFanCurveContainer::RestorePoints() {
  if (mode_ != FanProfile::Manual) return;
  SetPoints(SavedCurve());
  SavePoints();
}

void CFanCurveContainer::OnPointerUp(const PointerEvent&) {
  GetView()->Redraw();
  CCurvePointLayout::HideTooltip();
  changed_ = true;
  if (HasItem()) Send(ITEM_EVENT_ACTIVATE);
}

void CFanCurveContainer::Paint(Canvas& canvas) {
  CControl::Paint(canvas);
  const std::optional<size_t> slot = FanCurveSlot(mode_);
  if (!slot || GetPointViews().empty()) return;
  if (mode_ != FanProfile::Manual) return PaintCurve(canvas, block_.curves[*slot], kPresetColour);
  PaintCurve(canvas, SavedCurve(), kSavedColour);
  PaintCurve(canvas, GetPoints(), kEditedColour);
}

// The first point of a manual curve only limits the others. Below the second, the fan runs at that one's duty or
// stands still.
void CFanCurveContainer::PaintCurve(Canvas& canvas, const FanCurve& curve, Colour colour) const {
  const bool manual = mode_ == FanProfile::Manual;
  const auto point = [&](size_t i) { return PointF(origin_.x + curve.temperature[i], origin_.y + curve.duty[i]); };
  const PointF corner(origin_.x, GetInnerView()->GetHeight() - origin_.y);
  const PointF first = point(manual ? 1 : 0);
  const PointF line[] = {
      corner,   manual && fan_off_ ? PointF(first.x, corner.y) : PointF(corner.x, first.y),
      first,    point(1),
      point(2), point(3),
      point(4), PointF(GetView()->GetWidth() - origin_.x, point(4).y),
  };
  canvas.DrawPolyline(line, {.colour = colour, .stroke_width = kLineWidth});
}
