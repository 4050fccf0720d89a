#include "gui/controls/labeled_image.h"

#include "gui/screen.h"
#include "gui/text_label.h"

namespace {

constexpr int32_t kTextSize = 9;
constexpr int32_t kInitialLabelWidth = 50;
constexpr int32_t kCentringOffset = 3;

}  // namespace

CLabeledImage::CLabeledImage(CView* parent) : CImage(parent), label_(new CTextLabel(main_view_)) {}

void CLabeledImage::ApplyProperties(PropertyList properties) {
  CImage::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    if (record.Id() == Property::LabelX) label_x_ = record.Int();
    if (record.Id() == Property::LabelY) label_y_ = record.Int();
  }
  label_->SetFontSize(ScaleX(style_.text_size != 0 ? style_.text_size : kTextSize));
  label_->SetVerticalAlignment(Alignment::Centre);
  CView& label_view = *label_->GetView();
  ShowBackground(label_view, style_.background.normal);
  label_view.SetFitSize(true);
  label_view.SetWidth(kInitialLabelWidth);
  // White whatever the text colour says: the label lies on the picture.
  label_view.SetSecondColour(kOpaqueWhite);
}

void CLabeledImage::SetValueData(ValueData value) {
  CControl::SetValueData(std::move(value));
  if (!GetValueData()) return;
  label_->SetText(GetValueData().Text());
  PlaceLabel();
}

void CLabeledImage::PlaceLabel() {
  CView& label_view = *label_->GetView();
  const CView& inner = *GetInnerView();
  const bool centred = label_x_ == kCentred && label_y_ == kCentred;
  label_view.SetLeft(centred ? (inner.GetWidth() - kCentringOffset) / 2 - label_view.GetWidth() / 2 : label_x_);
  label_view.SetTop(centred ? inner.GetHeight() / 2 - label_view.GetHeight() / 2 : label_y_);
}

void CLabeledImage::SetState(ControlState state) {
  CImage::SetState(state);
  label_->GetView()->SetVisible(state != ControlState::Hidden);
}
