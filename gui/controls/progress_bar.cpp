#include "gui/controls/progress_bar.h"

#include <algorithm>

namespace {

constexpr uint32_t kFrameColour = 0xFFFFFFFF;
constexpr uint32_t kBarColour = 0xFFF08040;
constexpr int32_t kFrameWidth = 1;
constexpr uint64_t kFull = 100;

}  // namespace

CProgressBar::CProgressBar(CView* parent) : CControl(parent), bar_view_(new CView(GetInnerView())) {
  bar_view_->SetWidth(2);
  bar_view_->SetLeft(kFrameWidth);
  bar_view_->SetTop(kFrameWidth);
  GetView()->SetBackgroundColour(kFrameColour);
}

void CProgressBar::SetProgress(uint32_t done, uint32_t full_scale) {
  // More than all would only be clipped away, at the cost of an arbitrarily large surface.
  const uint64_t percent = std::min(done * kFull / (full_scale != 0 ? full_scale : kFull), kFull);
  const uint64_t room = std::max(GetView()->GetWidth() - 2 * kFrameWidth, 0);
  bar_view_->SetVisible(true);
  bar_view_->SetWidth(static_cast<int32_t>(room * percent / kFull));
  bar_view_->SetBackgroundColour(kBarColour);
}

void CProgressBar::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  ShowBackground(*bar_view_, style_.background.normal);
}

void CProgressBar::SetValueData(ValueData value) {
  CControl::SetValueData(std::move(value));
  if (GetValueData()) SetProgress(static_cast<uint32_t>(GetValueData().Number(sizeof(uint32_t))), 0);
}

void CProgressBar::SetState(ControlState state) {
  CControl::SetState(state);
  if (state == ControlState::Disabled) ShowBackground(*bar_view_, style_.background.disabled);
}

void CProgressBar::OnWidthChanged() {
  CControl::OnWidthChanged();
  bar_view_->SetWidth(std::max(GetInnerView()->GetWidth() - kFrameWidth, 0));
}

void CProgressBar::OnHeightChanged() {
  CControl::OnHeightChanged();
  bar_view_->SetHeight(std::max(GetInnerView()->GetHeight() - 2 * kFrameWidth, 0));
}
