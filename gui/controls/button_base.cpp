#include "gui/controls/button_base.h"

#include "gui/controls/value_text.h"
#include "gui/screen.h"
#include "gui/text_label.h"

namespace {

constexpr int32_t kTextSize = 20;
constexpr int32_t kEdgeMargin = 2;
constexpr int32_t kIconGap = 5;
constexpr uint32_t kFocusMarkAlpha = 0x14000000;
constexpr uint32_t kColourChannels = 0x00FFFFFF;

}  // namespace

CButtonBase::CButtonBase(CView* parent)
    : CResponsiveControl(parent),
      icon_view_(new CView(GetInnerView())),
      label_view_(new CView(GetInnerView())),
      label_(new CTextLabel(label_view_)) {
  label_->SetFontSize(ScaleX(kTextSize));
  label_->SetVerticalAlignment(Alignment::Centre);
  CView& text_view = *GetTextView();
  text_view.SetSecondColour(style_.text.normal);
  text_view.SetFitSize(true);
  text_view.SetFitHeight(true);
  SetFocusable(true);
}

CView* CButtonBase::GetTextView() const { return label_->GetView(); }

void CButtonBase::OnWidthChanged() {
  CControl::OnWidthChanged();
  label_view_->SetWidth(GetInnerView()->GetWidth());
}

void CButtonBase::OnHeightChanged() {
  CControl::OnHeightChanged();
  label_view_->SetHeight(GetInnerView()->GetHeight());
}

void CButtonBase::UpdateHover() {
  CControl::UpdateHover();
  UpdateStateColors();
}

void CButtonBase::ReadLabelProperty(const PropertyRecord& record) {
  CView& text_view = *GetTextView();
  switch (record.Id()) {
    case Property::TextAlignment:
      return text_view.SetHorizontalAlignment(record.As<Alignment>());
    case Property::TextVerticalAlignment:
      return text_view.SetVerticalAlignment(record.As<Alignment>());
    case Property::FitSize:
      return text_view.SetFitSize(record.Flag());
    case Property::TextLeft:
      return text_view.SetLeft(record.Int());
    case Property::TextPadding:
      return label_->SetHorizontalInset(record.Int());
    case Property::FitLabel:
      return label_view_->SetFitWidth(record.Flag());
    case Property::IconSize:
      icon_view_->SetWidth(record.Int());
      return icon_view_->SetHeight(record.Int());
    case Property::TextWidth:
      text_width_ = record.Int();
      return GetView()->SetWidth(text_width_);
    case Property::ButtonLayout:
      layout_ = record.As<ButtonLayout>();
      return;
    case Property::ActivateOnFocus:
      activate_on_focus_ = record.Flag();
      return;
    case Property::FocusedLabelBackground:
      focused_label_background_ = record.Colour();
      return;
    default:
      return;
  }
}

void CButtonBase::FinishLabelProperties() {
  ApplyFont(*label_);
  if (style_.background.normal == 0) style_.background.normal = GetView()->GetBackgroundColour();
  if (label_background_ == 0) label_background_ = GetTextView()->GetBackgroundColour();
  label_alpha_ = label_view_->GetAlpha();
  GetTextView()->SetHeight(GetView()->GetHeight());
}

std::optional<std::u16string> CButtonBase::ValueText() const {
  return GetValueData() ? FormatValueText(GetValueData(), GetValueKind()) : std::nullopt;
}

void CButtonBase::SetFittedText(std::u16string_view text) {
  GetTextView()->SetWidth(text_width_);
  label_->SetText(text);
}

void CButtonBase::FitToTextAlone(std::u16string_view text) {
  SetFittedText(text);
  const int32_t width = GetTextView()->GetWidth();
  label_view_->SetWidth(width);
  GetView()->SetWidth(width);
}

void CButtonBase::FitToTextAndIcon(std::u16string_view text, bool has_icon) {
  SetFittedText(text);
  const int32_t text_width = GetTextView()->GetWidth();
  if (!has_icon) return GetView()->SetWidth(text_width);
  GetView()->SetWidth(icon_view_->GetWidth() + kIconGap + text_width + 2 * kEdgeMargin);
  PlaceIconBesideText();
}

void CButtonBase::FitTextBesideIcon(std::u16string_view text, bool has_icon) {
  const int32_t room = GetView()->GetWidth() - icon_view_->GetWidth() - kIconGap;
  label_view_->SetWidth(room);
  GetTextView()->SetWidth(room);
  label_->SetText(text);
  if (has_icon) return PlaceIconBesideText();
  GetView()->SetWidth(GetTextView()->GetWidth());
}

void CButtonBase::LayOutUnlessFixed(std::u16string_view text, bool has_icon) {
  if (HasIconBesideText()) {
    if (LabelFits()) FitToTextAndIcon(text, has_icon);
  } else if (LabelFits()) {
    FitToTextAlone(text);
  } else {
    label_->SetText(text);
  }
}

void CButtonBase::PlaceIconBesideText() {
  CView& text_view = *GetTextView();
  label_view_->SetWidth(text_view.GetWidth());
  CView& first = layout_ == ButtonLayout::IconLeft ? *icon_view_ : *label_view_;
  CView& second = layout_ == ButtonLayout::IconLeft ? *label_view_ : *icon_view_;
  first.SetLeft(kEdgeMargin);
  second.SetLeft(first.GetWidth() + kIconGap);

  const int32_t height = GetView()->GetHeight();
  text_view.SetTop(height / 2 - text_view.GetHeight() / 2);
  if (icon_view_->GetHeight() < height) icon_view_->SetTop(height / 2 - icon_view_->GetHeight() / 2);
}

void CButtonBase::ShowBackdrop(Look look) {
  const bool marked = IsOnlyFocusMarked(look);
  const ControlImage& image = style_.images[marked ? Look::Focused : look];
  if (marked && !image.IsSet()) {
    const uint32_t focused = style_.background.focused;
    if (focused != 0) ShowBackground(*GetView(), (focused & kColourChannels) | kFocusMarkAlpha);
  } else if (image.IsSet()) {
    image.DrawOn(*label_view_);
  } else {
    if (look == Look::Normal && label_view_->GetDrawImage()) label_view_->SetDrawImage(false);
    ShowStateBackground(look);
  }
}

void CButtonBase::ShowLabelBackground(Look look) {
  if (look == Look::Disabled) return;
  if (focused_ || IsOnlyFocusMarked(look)) return ShowBackground(*GetTextView(), focused_label_background_);
  ReplaceBackground(*GetTextView(), label_background_);
}

void CButtonBase::SetLabelAlpha(uint8_t alpha) {
  if (label_view_->GetAlpha() != alpha) label_view_->SetAlpha(alpha);
}
