#include "gui/controls/text_item.h"

#include <algorithm>

#include "gui/controls/value_text.h"
#include "gui/screen.h"
#include "gui/text_label.h"

namespace {

constexpr int32_t kTextSize = 20;
constexpr int32_t kInitialLabelWidth = 300;

}  // namespace

CTextItem::CTextItem(CView* parent) : CResponsiveControl(parent), label_(new CTextLabel(GetInnerView())) {
  label_->SetFontSize(ScaleX(kTextSize));
  label_->SetVerticalAlignment(Alignment::Start);
  CView& label_view = *label_->GetView();
  label_view.SetFitHeight(true);
  label_view.SetWidth(kInitialLabelWidth);
  label_view.SetSecondColour(style_.text.normal);
}

void CTextItem::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    if (record.Id() == Property::TextAlignment) label_->SetHorizontalAlignment(record.As<Alignment>());
    if (record.Id() == Property::TextVerticalAlignment) vertical_alignment_ = record.As<Alignment>();
    if (record.Id() == Property::TextPadding) label_->SetHorizontalInset(record.Int());
    if (record.Id() == Property::MinimumHeight) minimum_height_ = record.Int();
  }
  label_->SetVerticalAlignment(vertical_alignment_);
  ApplyFont(*label_);

  CView& view = *GetView();
  CView& label_view = *label_->GetView();
  if (style_.background.normal != 0) {
    label_view.SetBackgroundColour(style_.background.normal);
  } else {
    style_.background.normal = view.GetBackgroundColour();
  }
  label_view.SetFitHeight(view.GetFitHeight());
  label_view.SetFitWidth(view.GetFitWidth());
  if (!label_view.GetFitHeight()) minimum_height_ = view.GetHeight();
}

void CTextItem::SetValueData(ValueData value) {
  CControl::SetValueData(std::move(value));
  if (GetValueData()) ShowText(FormatValueText(GetValueData(), GetValueKind()).value_or(u""));
  FitToText();
}

void CTextItem::ShowText(std::u16string_view text) {
  has_text_ = !text.empty();
  if (has_text_ && minimum_height_ != 0) {
    if (!label_->GetView()->GetFitHeight()) label_->GetView()->SetHeight(minimum_height_);
    GetView()->SetHeight(minimum_height_);
  }
  label_->SetText(text);
}

void CTextItem::FitToText() {
  CView& label_view = *label_->GetView();
  if (label_view.GetFitHeight()) {
    const int32_t text_height = label_view.GetHeight();
    const int32_t height = text_height > minimum_height_ ? text_height + 2 * inset_y_ : minimum_height_;
    GetView()->SetHeight(has_text_ ? height : 0);
    if (vertical_alignment_ == Alignment::Centre) label_view.SetTop(std::max(0, minimum_height_ - text_height) / 2);
  }
  if (label_view.GetFitWidth()) GetView()->SetWidth(has_text_ ? label_view.GetWidth() + 2 * inset_x_ : 0);
}

CView* CTextItem::GetContentView() { return label_->GetView(); }

void CTextItem::UpdateStateColors() {
  const Look look = GetLook();
  ShowTextColour(*label_->GetView(), style_.text[look]);
  ShowStateBackground(look);
}

void CTextItem::OnClick(const PointerEvent&) {
  if (!IsEnabled()) return;
  UpdateStateColors();
  Send(ITEM_EVENT_LABEL_CLICK);
}

void CTextItem::OnWidthChanged() {
  CControl::OnWidthChanged();
  if (!label_->GetView()->GetFitWidth()) label_->GetView()->SetWidth(GetInnerView()->GetWidth());
}

void CTextItem::OnHeightChanged() {
  CControl::OnHeightChanged();
  if (!label_->GetView()->GetFitHeight()) label_->GetView()->SetHeight(GetInnerView()->GetHeight());
}
