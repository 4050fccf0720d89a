#include "gui/controls/dial_gauge.h"

#include "gui/controls/value_text.h"
#include "gui/fonts.h"
#include "gui/text_label.h"
#include "platform/kit/canvas.h"

namespace {

constexpr double kScaleMaximum = 900;
constexpr int32_t kPivot = 100;
constexpr double kLabelPosition = 0.57;
constexpr Colour kInk = 0xFF404040;

// Angle 0 points to the right, but ticks and needle are drawn pointing up.
constexpr float kQuarterTurn = 90;
constexpr float kFullTurn = 360;
constexpr int32_t kMinorStep = 6;
constexpr int32_t kMajorStep = 30;
constexpr float kTickRadius = 0.8f;

struct Tick {
  float width;
  float length;
  Colour colour;
};
constexpr Tick kMinorTick = {2, 5, kInk};
constexpr Tick kMajorTick = {3, 8, 0xFFD06515};

constexpr int32_t kNumberSize = 10;
constexpr float kNumberDrop = 20;
constexpr int32_t kUnitSize = 12;
constexpr float kUnitBaseline = 80;

}  // namespace

CDialGauge::CDialGauge(CView* parent)
    : CControl(parent),
      dial_view_(new CView(GetInnerView())),
      needle_view_(new CView(GetInnerView())),
      label_(new CTextLabel(GetInnerView())) {
  for (CView* view : {dial_view_, needle_view_}) {
    view->SetPivotX(kPivot);
    view->SetPivotY(kPivot);
  }
  label_->GetView()->SetSecondColour(kInk);
  label_->GetView()->SetFitSize(true);
  label_->SetHorizontalAlignment(Alignment::Centre);
  label_->SetText(u"0");
}

void CDialGauge::SetUnitText(std::u16string_view unit) {
  unit_ = unit;
  GetView()->Redraw();
}

void CDialGauge::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    if (record.Id() == Property::StartAngle) start_angle_ = record.Angle();
    if (record.Id() == Property::EndAngle) end_angle_ = record.Angle();
    gauge_image_.Read(record, {Property::GaugeFile, Property::GaugePackage, Property::GaugeImage});
    dial_image_.Read(record, {Property::DialFile, Property::DialPackage, Property::DialImage});
    needle_image_.Read(record, {Property::NeedleFile, Property::NeedlePackage, Property::NeedleImage});
  }
  gauge_image_.DrawOn(*GetView());
  dial_image_.DrawOn(*dial_view_);
  needle_image_.DrawOn(*needle_view_);
}

void CDialGauge::SetValueData(ValueData value) {
  CControl::SetValueData(std::move(value));
  const uint64_t reading = GetValueData().Number(IntegerWidth(GetValueKind()) == 1 ? 1 : sizeof(uint16_t));
  const double turn = (end_angle_ - start_angle_) * static_cast<double>(reading) / kScaleMaximum;
  for (CView* view : {dial_view_, needle_view_}) {
    view->SetRotation(static_cast<int32_t>(turn + start_angle_ + kQuarterTurn));
  }
  label_->SetText(FormatValueText(ValueData::FromNumber(reading), GetValueKind(), display_mode_).value_or(u""));
}

void CDialGauge::SetConstraints(Constraints constraints) {
  CControl::SetConstraints(std::move(constraints));
  const auto* range = GetConstraints<NumericRange>();
  if (range && IsSignedKind(GetValueKind())) display_mode_ = range->mode;
}

void CDialGauge::Paint(Canvas& canvas) {
  PaintScale(canvas);
  PaintCentredText(canvas, unit_, kUnitSize, kUnitBaseline);
}

void CDialGauge::PaintScale(Canvas& canvas) const {
  const auto width = static_cast<float>(GetView()->GetWidth());
  const auto height = static_cast<float>(GetView()->GetHeight());
  const PointF centre = {width / 2, height / 2};
  const float rim = height * (1 - kTickRadius) / 2;
  const float arc = end_angle_ - start_angle_;

  for (int32_t angle = 0; static_cast<float>(angle) <= arc; angle += kMinorStep) {
    ScopedCanvasState saved(canvas);
    canvas.Rotate(kQuarterTurn + start_angle_ + static_cast<float>(angle), centre);
    const bool major = angle % kMajorStep == 0;
    const Tick& tick = major ? kMajorTick : kMinorTick;
    canvas.DrawLine({centre.x, rim}, {centre.x, rim + tick.length},
                    {.colour = tick.colour, .stroke_width = tick.width});

    // On a full circle the last number would lie on the first.
    if (!major || (arc == kFullTurn && angle == kFullTurn)) continue;
    const auto number = angle == 0 ? 0 : static_cast<int64_t>(kScaleMaximum * angle / arc);
    PaintCentredText(canvas, IntToDecimalText(number), kNumberSize, rim + tick.length + kNumberDrop);
  }
}

// Takes a character to be half as wide as it is high.
void CDialGauge::PaintCentredText(Canvas& canvas, std::u16string_view text, int32_t size, float baseline) const {
  const int32_t left = (GetView()->GetWidth() - static_cast<int32_t>(text.size()) * size / 2) / 2;
  canvas.DrawText(text, {left, baseline}, FindFont(size), {.colour = kInk});
}

void CDialGauge::OnWidthChanged() {
  CControl::OnWidthChanged();
  const int32_t width = GetInnerView()->GetWidth();
  for (CView* view : {dial_view_, needle_view_}) view->SetWidth(width);
  label_->GetView()->SetLeft(static_cast<int32_t>(width * kLabelPosition));
}

void CDialGauge::OnHeightChanged() {
  CControl::OnHeightChanged();
  const int32_t height = GetInnerView()->GetHeight();
  for (CView* view : {dial_view_, needle_view_}) view->SetHeight(height);
  label_->GetView()->SetTop(static_cast<int32_t>(height * kLabelPosition));
}
