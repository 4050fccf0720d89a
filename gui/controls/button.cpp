#include "gui/controls/button.h"

#include "gui/text_label.h"

namespace {

constexpr int32_t kTextPadding = 4;

}  // namespace

void CButton::SetText(std::u16string_view text) { LayOutUnlessFixed(text, HasIcon()); }

void CButton::Activate() {
  ReportPointerLeft();
  if (HasItem() && (GetView()->IsFocusable() || activate_when_not_focusable_)) Send(ITEM_EVENT_ACTIVATE);
  UpdateStateColors();
}

void CButton::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  CView& text_view = *GetTextView();
  for (const PropertyRecord& record : properties) {
    switch (record.Id()) {
      case Property::FitHeight:
        text_view.SetFitSize(false);
        label_view_->SetFitHeight(true);
        break;
      case Property::WrapText:
        text_view.SetFitSize(false);
        text_view.SetFitHeight(true);
        break;
      case Property::LabelBackground:
        label_background_ = record.Colour();
        break;
      case Property::ActivateWhenNotFocusable:
        activate_when_not_focusable_ = record.Flag();
        break;
      case Property::ReportPointer:
        report_pointer_ = record.Flag();
        break;
      default:
        ReadLabelProperty(record);
    }
  }
  FinishLabelProperties();
  text_view.SetWidth(GetView()->GetWidth() - text_view.GetLeft());
}

void CButton::SetValueData(ValueData value) {
  CControl::SetValueData(std::move(value));
  const auto text = ValueText();
  if (!text) return;
  if (layout_ == ButtonLayout::IconAbove) return LayOutIconAbove(*text);
  if (!HasIconBesideText()) return LayOutTextOnly(*text);
  if (LabelFits()) return FitToTextAndIcon(*text, HasIcon());
  FitTextBesideIcon(*text, HasIcon());
}

bool CButton::HasIcon() const {
  const auto& icons = style_.icons;
  return icons.normal.id || icons.focused.id || icons.disabled.id || icons.hovered.id || icons.hovered_focused.id;
}

void CButton::LayOutTextOnly(std::u16string_view text) {
  if (LabelFits()) return FitToTextAlone(text);
  label_->SetText(text);
  const int32_t text_height = GetTextView()->GetHeight();
  if (GetView()->GetFitHeight() && GetView()->GetHeight() < text_height) {
    label_view_->SetHeight(text_height + kTextPadding);
    GetView()->SetHeight(text_height + kTextPadding);
  }
}

void CButton::LayOutIconAbove(std::u16string_view text) {
  SetFittedText(text);
  if (!HasIcon()) return;
  CView& text_view = *GetTextView();
  const int32_t icon_height = icon_view_->GetHeight();
  GetView()->SetWidth(text_width_);
  GetView()->SetHeight(icon_height + text_view.GetHeight());
  icon_view_->SetLeft(text_width_ / 2 - icon_view_->GetWidth() / 2);
  icon_view_->SetTop(0);
  label_view_->SetLeft(0);
  label_view_->SetTop(icon_height);
  label_view_->SetWidth(text_width_);
  label_view_->SetHeight(text_view.GetHeight());
  text_view.SetLeft(text_width_ / 2 - text_view.GetWidth() / 2);
  text_view.SetTop(0);
}

void CButton::UpdateStateColors() {
  CControl::UpdateStateColors();
  const Look look = GetLookWithGreying();
  const bool marked = IsOnlyFocusMarked(look);
  ShowBackdrop(look);
  if (!marked) SetLabelAlpha(label_alpha_);
  ShowTextColour(*GetTextView(), marked ? style_.focus_marked_text : style_.text[look]);
  ShowLabelBackground(look);
  if (HasIconBesideText() || layout_ == ButtonLayout::IconAbove) {
    style_.icons[marked ? Look::Focused : look].DrawOn(*icon_view_);
  }
}

void CButton::OnClick(const PointerEvent&) {
  if (IsEnabled() && !activate_on_focus_) Activate();
}

void CButton::OnHighlightOn(const PointerEvent& event) {
  if (!BeginHover(event)) return;
  CWidget::OnHighlightOn(event);  // NOLINT(bugprone-parent-virtual-call): tells the parent view too
  if (report_pointer_) Report(ITEM_EVENT_POINTER_ENTER, {.number = 0});
}

void CButton::OnHighlightOff(const PointerEvent& event) {
  if (!EndHover(event)) return;
  CWidget::OnHighlightOff(event);  // NOLINT(bugprone-parent-virtual-call): tells the parent view too
  ReportPointerLeft();
}

void CButton::OnPress() {
  CControl::OnPress();  // NOLINT(bugprone-parent-virtual-call): the colours follow the report
  if (!activate_on_focus_) {
    Report(ITEM_EVENT_FOCUS_GAINED, {.number = 1});
  } else if (IsEnabled()) {
    Activate();
  }
  UpdateStateColors();
}

void CButton::OnRelease() {
  CControl::OnRelease();  // NOLINT(bugprone-parent-virtual-call): the colours follow the report
  hovered_ = false;
  ReportPointerLeft();
  Report(ITEM_EVENT_FOCUS_LOST, {.number = 0});
  UpdateStateColors();
}

void CButton::ReportPointerLeft() {
  if (report_pointer_) Report(ITEM_EVENT_POINTER_LEAVE, {.number = 1});
}
