#include "gui/controls/toggle_switch.h"

#include "engine/hii/hii_strings.h"
#include "gui/screen.h"
#include "gui/text_label.h"
#include "resources/strings.h"

namespace {

constexpr int32_t kTextSize = 14;
constexpr uint32_t kInitialTextColour = 0xFFF2B700;

struct PictureProperties {
  Look look;
  ControlImage::Properties on;
  ControlImage::Properties off;
};

constexpr PictureProperties kPictures[] = {
    {Look::Normal,
     {Property::OnFile, Property::OnPackage, Property::OnImage},
     {Property::OffFile, Property::OffPackage, Property::OffImage}},
    {Look::Disabled,
     {Property::DisabledOnFile, Property::DisabledOnPackage, Property::DisabledOnImage},
     {Property::DisabledOffFile, Property::DisabledOffPackage, Property::DisabledOffImage}},
    {Look::Hovered,
     {Property::HoverOnFile, Property::HoverOnPackage, Property::HoverOnImage},
     {Property::HoverOffFile, Property::HoverOffPackage, Property::HoverOffImage}},
    {Look::Focused,
     {Property::FocusedOnFile, Property::FocusedOnPackage, Property::FocusedOnImage},
     {Property::FocusedOffFile, Property::FocusedOffPackage, Property::FocusedOffImage}},
    {Look::HoveredFocused,
     {Property::HoverFocusedOnFile, Property::HoverFocusedOnPackage, Property::HoverFocusedOnImage},
     {Property::HoverFocusedOffFile, Property::HoverFocusedOffPackage, Property::HoverFocusedOffImage}},
};

}  // namespace

CToggleSwitch::CToggleSwitch(CView* parent)
    : CResponsiveControl(parent),
      state_view_(new CView(GetInnerView())),
      left_label_(CreateLabel()),
      right_label_(CreateLabel()) {}

CTextLabel* CToggleSwitch::CreateLabel() {
  auto* label = new CTextLabel(state_view_);
  label->SetFontSize(ScaleX(kTextSize));
  label->GetView()->SetSecondColour(kInitialTextColour);
  label->GetView()->SetFitSize(true);
  label->GetView()->SetFitHeight(true);
  return label;
}

void CToggleSwitch::Activate() {
  if (GetView()->IsFocusable()) Send(ITEM_EVENT_ACTIVATE, {.number = on_ ? 0 : 1});
}

void CToggleSwitch::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    if (record.Id() == Property::SwitchLabels) labels_ = record.As<SwitchLabels>();
    if (record.Id() == Property::InactiveTextColour) inactive_colour_ = record.Colour();
    for (const PictureProperties& picture : kPictures) {
      pictures_[picture.look].on.Read(record, picture.on);
      pictures_[picture.look].off.Read(record, picture.off);
    }
  }
  if (labels_ == SwitchLabels::None) {
    for (CTextLabel* label : {left_label_, right_label_}) label->GetView()->SetVisible(false);
    return;
  }
  for (CTextLabel* label : {left_label_, right_label_}) ApplyFont(*label);
  OnWidthChanged();
  OnHeightChanged();
  ShowLabels();
  UpdateStateColors();
}

void CToggleSwitch::SetValueData(ValueData value) {
  CControl::SetValueData(std::move(value));
  if (!GetValueData()) return;
  on_ = GetValueData().Number(1) != 0;
  if (labels_ != SwitchLabels::None) ShowLabels();
}

// The texts are read once, in the language of the page that shows the switch.
void CToggleSwitch::ShowLabels() {
  if (left_text_.empty()) {
    left_text_ = labels_ == SwitchLabels::OnOff ? HiiText(Str::SwitchOn) : u"PWM";
    right_text_ = labels_ == SwitchLabels::OnOff ? HiiText(Str::SwitchOff) : u"DC";
  }
  left_label_->SetText(left_text_);
  right_label_->SetText(right_text_);
  OnXChanged();
  OnYChanged();
}

void CToggleSwitch::SetState(ControlState state) {
  state_view_->SetVisible(state != ControlState::Hidden);
  CResponsiveControl::SetState(state);
}

void CToggleSwitch::UpdateStateColors() {
  const Look look = GetLookWithGreying();
  if (const auto picture = PictureFor(look)) picture->DrawOn(*state_view_);
  ShowTextColour(*(on_ ? left_label_ : right_label_)->GetView(), style_.text[look]);
  ShowTextColour(*(on_ ? right_label_ : left_label_)->GetView(),
                 inactive_colour_ ? inactive_colour_ : style_.text[look]);
}

// Nothing when the look leaves the picture as it is.
std::optional<ControlImage> CToggleSwitch::PictureFor(Look look) const {
  const auto& [on, off] = pictures_[look];
  ControlImage picture = on_ ? on : off;
  if (look == Look::Normal) return !picture.file && off.file ? off : picture;
  if (on.file && off.file) return picture;

  const bool complete = look == Look::HoveredFocused ? on.id && off.id : on.IsSet() && off.IsSet();
  if (!complete && look != Look::Focused) return std::nullopt;
  picture.file.reset();
  return picture;
}

void CToggleSwitch::OnClick(const PointerEvent& event) {
  const int32_t middle = GetView()->GetWidth() / 2;
  if (IsEnabled() && (on_ ? event.x > middle : event.x < middle)) Activate();
}

void CToggleSwitch::OnHighlightOn(const PointerEvent& event) {
  if (BeginHover(event)) Report(ITEM_EVENT_POINTER_ENTER, {.number = 0});
}

void CToggleSwitch::OnHighlightOff(const PointerEvent& event) {
  if (EndHover(event)) Report(ITEM_EVENT_POINTER_LEAVE, {.number = 1});
}

void CToggleSwitch::OnXChanged() {
  state_view_->SetLeft(0);
  if (labels_ == SwitchLabels::None) return;
  const int32_t width = state_view_->GetWidth();
  left_label_->GetView()->SetLeft(width / 4 - left_label_->GetView()->GetWidth() / 2);
  right_label_->GetView()->SetLeft(width * 3 / 4 - right_label_->GetView()->GetWidth() / 2);
}

void CToggleSwitch::OnYChanged() {
  state_view_->SetTop(0);
  if (labels_ == SwitchLabels::None) return;
  for (CTextLabel* label : {left_label_, right_label_}) {
    label->GetView()->SetTop(state_view_->GetHeight() / 2 - label->GetView()->GetHeight() / 2);
  }
}

void CToggleSwitch::OnWidthChanged() {
  CControl::OnWidthChanged();
  state_view_->SetWidth(GetInnerView()->GetWidth());
  if (labels_ == SwitchLabels::None) return;
  for (CTextLabel* label : {left_label_, right_label_}) label->GetView()->SetWidth(state_view_->GetWidth() / 2);
}

void CToggleSwitch::OnHeightChanged() {
  CControl::OnHeightChanged();
  state_view_->SetHeight(GetInnerView()->GetHeight());
}
