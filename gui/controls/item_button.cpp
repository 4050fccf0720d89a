#include "gui/controls/item_button.h"

#include "gui/text_label.h"

namespace {

constexpr int32_t kTrailingAreaWidth = 23;
constexpr int32_t kTrailingIconSize = 10;
constexpr int32_t kTrailingIconMargin = 5;
constexpr uint8_t kFocusMarkedAlpha = 100;

}  // namespace

CItemButton::CItemButton(CView* parent) : CButtonBase(parent), trailing_view_(new CView(GetInnerView())) {}

void CItemButton::Activate() {
  Request(kAlternateAction);
  UpdateStateColors();
}

void CItemButton::Request(uint32_t action) {
  if (IsEnabled()) Report(ITEM_EVENT_ACTIVATE, {.number = action});
}

void CItemButton::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    switch (record.Id()) {
      case Property::FitHeight:
        GetTextView()->SetFitHeight(record.Flag());
        break;
      case Property::TrailingIcon:
        trailing_icon_ = record.ImageId();
        break;
      case Property::HoverTrailingIcon:
        hover_trailing_icon_ = record.ImageId();
        trailing_view_->SetWidth(kTrailingIconSize);
        trailing_view_->SetHeight(kTrailingIconSize);
        break;
      default:
        ReadLabelProperty(record);
    }
  }
  FinishLabelProperties();
  GetTextView()->SetWidth(GetView()->GetWidth());
}

void CItemButton::SetValueData(ValueData value) {
  CControl::SetValueData(std::move(value));
  const auto text = ValueText();
  if (!text) return;
  LayOut(*text);
  const CView& inner = *GetInnerView();
  trailing_view_->SetLeft(inner.GetWidth() - trailing_view_->GetWidth() - kTrailingIconMargin);
  trailing_view_->SetTop(inner.GetHeight() / 2 - trailing_view_->GetHeight() / 2);
}

void CItemButton::LayOut(std::u16string_view text) {
  // The icon for hovered and focused is never shown here, so it does not count.
  const auto& icons = style_.icons;
  LayOutUnlessFixed(text, icons.normal.id || icons.focused.id || icons.hovered.id || icons.disabled.id);
}

void CItemButton::UpdateStateColors() {
  const Look look = GetLook();
  const bool marked = IsOnlyFocusMarked(look);
  const Look shown = marked ? Look::Focused : look;
  ShowBackdrop(look);
  SetLabelAlpha(marked ? kFocusMarkedAlpha : label_alpha_);
  ShowTextColour(*GetTextView(), style_.text[shown]);
  ShowLabelBackground(look);
  if (HasIconBesideText()) style_.icons[shown == Look::HoveredFocused ? Look::Hovered : shown].DrawOn(*icon_view_);
  if (look != Look::Disabled) ShowTrailingIcon(hovered_);
}

void CItemButton::ShowTrailingIcon(bool shown) {
  if (trailing_icon_ == 0 || hover_trailing_icon_ == 0) return;
  if (!shown) return trailing_view_->SetDrawImage(false);
  const uint16_t id = over_trailing_icon_ ? hover_trailing_icon_ : trailing_icon_;
  ControlImage{id, style_.icons.hovered.package}.DrawOn(*trailing_view_);
}

bool CItemButton::IsInTrailingArea(const PointerEvent& event) const {
  const int32_t width = GetInnerView()->GetWidth();
  return event.x > width - kTrailingAreaWidth && event.x <= width && event.y > 0 &&
         event.y <= GetInnerView()->GetHeight();
}

bool CItemButton::IsOverTrailingIcon(const PointerEvent& event) const {
  const int32_t right = GetInnerView()->GetWidth() - kTrailingIconMargin;
  const int32_t middle = GetInnerView()->GetHeight() / 2;
  return event.x > right - kTrailingIconSize && event.x <= right && event.y > middle - kTrailingIconSize / 2 &&
         event.y <= middle + kTrailingIconSize;
}

void CItemButton::OnClick(const PointerEvent& event) {
  if (IsInTrailingArea(event)) Request(kTrailingAction);
}

void CItemButton::OnMiddleButton(const PointerEvent& event) {
  if (IsEnabled() && !IsInTrailingArea(event)) Activate();
}

void CItemButton::OnHighlightOn(const PointerEvent& event) {
  if (!IsEnabled()) return;
  const bool was_over_icon = std::exchange(over_trailing_icon_, IsOverTrailingIcon(event));
  if (hovered_ && was_over_icon == over_trailing_icon_) return;
  CControl::OnHighlightOn(event);  // NOLINT(bugprone-parent-virtual-call): BeginHover, but for a move across the icon
  UpdateStateColors();
  CWidget::OnHighlightOn(event);  // NOLINT(bugprone-parent-virtual-call): tells the parent view too
}

void CItemButton::OnHighlightOff(const PointerEvent& event) {
  over_trailing_icon_ = false;
  if (EndHover(event)) CWidget::OnHighlightOff(event);  // NOLINT(bugprone-parent-virtual-call): tells the parent too
}

bool CItemButton::OnKeyAction(KEY_ACTION action) {
  if (action == KEY_ACTION_SELECT) return true;
  const uint16_t scan_code = GetKeyScanCode();
  if (scan_code != SCAN_F4 && scan_code != SCAN_DELETE) return CControl::OnKeyAction(action);
  Request(scan_code == SCAN_F4 ? kAlternateAction : kTrailingAction);
  return true;
}

void CItemButton::OnRelease() {
  over_trailing_icon_ = false;
  CButtonBase::OnRelease();
}
