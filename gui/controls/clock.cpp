#include "gui/controls/clock.h"

#include "engine/hii/hii_strings.h"
#include "gui/controls/button.h"
#include "gui/controls/value_text.h"
#include "gui/screen.h"
#include "gui/text_label.h"
#include "platform/base/weekday.h"
#include "platform/uefi/services.h"
#include "resources/strings.h"

namespace {

constexpr int32_t kTimeTextSize = 32;
constexpr int32_t kTimeWidth = 82;
constexpr int32_t kTimeHeight = 36;
constexpr int32_t kDateTextSize = 12;
constexpr int32_t kDateWidth = 70;
constexpr int32_t kDateHeight = 15;
constexpr int32_t kButtonSize = 18;

// The clock is read ten times a second, and its texts change once a minute.
void ShowText(CTextLabel& label, std::u16string_view text) {
  if (label.GetText() != text) label.SetText(text);
}

}  // namespace

CClock::CClock(CView* parent)
    : CResponsiveControl(parent),
      time_label_(CreateLabel(kTimeTextSize)),
      date_label_(CreateLabel(kDateTextSize)),
      weekday_label_(CreateLabel(kDateTextSize)),
      button_(new CButton(GetInnerView())),
      timer_(CTimerManager::Instance().AddCallbackTimer(this, 1)) {
  SetFocusable(true);
  button_->SetPartOwner(this);
  button_->GetView()->SetGeometry(ScaleX(kDateWidth + kTimeWidth), 0, ScaleX(kButtonSize), ScaleY(kButtonSize));
}

CTextLabel* CClock::CreateLabel(int32_t size) {
  auto* label = new CTextLabel(GetInnerView());
  label->SetFontSize(ScaleY(size));
  label->SetVerticalAlignment(Alignment::Centre);
  label->GetView()->SetSecondColour(kOpaqueWhite);
  return label;
}

void CClock::OnViewDestroyed() {
  CControl::OnViewDestroyed();
  CTimerManager::Instance().RemoveTimer(std::exchange(timer_, kNoTimer));
}

void CClock::Activate() { Report(ITEM_EVENT_ACTIVATE); }

void CClock::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    const Property id = record.Id();
    CView& button = *button_->GetView();
    if (id == Property::Icon || id == Property::IconPackage) style_.icons.normal.DrawOn(button);
    if (id == Property::FocusedIcon || id == Property::FocusedIconPackage) style_.icons.focused.DrawOn(button);
    if (id == Property::DisabledIcon || id == Property::DisabledIconPackage) style_.icons.disabled.DrawOn(button);
  }
  for (CTextLabel* label : {date_label_, time_label_, weekday_label_}) label->SetFontKey(style_.font_key);
  PlaceLabels();
  OnTick();
}

void CClock::PlaceLabels() {
  const int32_t height = GetView()->GetHeight();
  const auto place = [](CTextLabel& label, int32_t left, int32_t middle, int32_t width, int32_t label_height) {
    const int32_t scaled_height = ScaleY(label_height);
    label.GetView()->SetGeometry(ScaleX(left), middle - scaled_height / 2, ScaleX(width), scaled_height);
  };
  place(*date_label_, 0, height / 4 + ScaleY(4), kDateWidth, kDateHeight);
  place(*time_label_, kDateWidth, height / 2 - ScaleY(2), kTimeWidth, kTimeHeight);
  place(*weekday_label_, 0, height / 4 + height / 2, kDateWidth, kDateHeight);
}

void CClock::OnTick() {
  EFI_TIME now = {};
  if (EFI_ERROR(gRT->GetTime(&now, nullptr))) return;
  const ValueData time = ValueData::FromTime(now);
  ShowText(*date_label_, *FormatValueText(time, ValueKind::Date));
  ShowText(*time_label_, *FormatValueText(time, ValueKind::TimeWithoutSeconds));
  // The weekday's name follows the language, which may change while the clock runs.
  ShowText(*weekday_label_, HiiText(static_cast<EFI_STRING_ID>(Str::Sunday + GetDayOfWeek(now))));
}

void CClock::SetState(ControlState state) {
  CControl::SetState(state);  // NOLINT(bugprone-parent-virtual-call): the clock's colours ignore the state
  button_->SetState(state);
}

CView* CClock::GetContentView() { return date_label_->GetView(); }

void CClock::UpdateStateColors() {
  const Colour colour = hovered_ ? style_.text.hovered : focused_ ? style_.text.focused : style_.text.normal;
  for (CTextLabel* label : {date_label_, time_label_, weekday_label_}) ShowTextColour(*label->GetView(), colour);
  GetView()->Redraw();
}

void CClock::OnPartEvent(CControl&, ItemEvent event, const ItemArgument&) {
  if (event != ITEM_EVENT_POINTER_ENTER && event != ITEM_EVENT_POINTER_LEAVE) Activate();
}

void CClock::OnClick(const PointerEvent&) {
  if (IsEnabled()) Activate();
}

void CClock::OnHighlightOn(const PointerEvent& event) {
  if (BeginHover(event)) CWidget::OnHighlightOn(event);  // NOLINT(bugprone-parent-virtual-call): tells the parent too
}

void CClock::OnHighlightOff(const PointerEvent& event) {
  if (EndHover(event)) CWidget::OnHighlightOff(event);  // NOLINT(bugprone-parent-virtual-call): tells the parent too
}
