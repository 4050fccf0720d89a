#include "gui/controls/value_field.h"

#include "gui/containers/layout_axis.h"

namespace {

constexpr int32_t kInitialLabelWidth = 300;

}  // namespace

CValueField::CValueField(CView* parent) : CResponsiveControl(parent), label_(new CTextLabel(GetInnerView())) {
  label_->SetFontSize(ScaleY(kTextSize));
}

void CValueField::UseSingleLine(Colour text_colour) {
  label_->SetMultiLine(false);
  label_->SetWordWrap(false);
  label_->GetView()->SetFitHeight(true);
  label_->GetView()->SetWidth(kInitialLabelWidth);
  label_->GetView()->SetSecondColour(text_colour);
}

void CValueField::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    if (record.Id() == Property::TextAlignment) label_->SetVerticalAlignment(record.As<Alignment>());
    if (record.Id() == Property::TextLeft) label_->GetView()->SetLeft(record.Int());
    if (record.Id() == Property::TextRightReduction) label_->SetRightReduction(record.Int());
  }
  ApplyFont(*label_);
  label_->GetView()->Redraw();
}

void CValueField::OnWidthChanged() {
  CControl::OnWidthChanged();
  if (!label_->GetView()->GetFitWidth()) kAxisX.Resize(label_->GetView(), GetInnerView()->GetWidth());
}

void CValueField::OnHeightChanged() {
  CControl::OnHeightChanged();
  if (!label_->GetView()->GetFitHeight()) kAxisY.Resize(label_->GetView(), GetInnerView()->GetHeight());
}

void CValueField::FitToLabel() {
  const CView* label = label_->GetView();
  const bool empty = label_->GetText().empty();
  if (label->GetFitHeight()) kAxisY.Resize(GetView(), empty ? 0 : label->GetHeight() + 2 * inset_y_);
  if (label->GetFitWidth()) kAxisX.Resize(GetView(), empty ? 0 : label->GetWidth() + 2 * inset_x_);
}

Look CValueField::GetLookWithTextColour() const {
  if (GetState() == ControlState::Disabled && style_.text.disabled != 0) return Look::Disabled;
  if (hovered_ && style_.text.hovered != 0) return focused_ ? Look::HoveredFocused : Look::Hovered;
  return focused_ && style_.text.focused != 0 ? Look::Focused : Look::Normal;
}
