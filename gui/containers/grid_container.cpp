#include "gui/containers/grid_container.h"

#include <algorithm>

namespace {

constexpr int32_t kBandInset = 3;

}  // namespace

CGridContainer::CGridContainer(CView* parent)
    : CPanelContainer(parent), band_(new CView(GetInnerView())), layout_(AttachLayout<CGridLayout>(content_)) {
  band_->SendToBack();
  GetInnerView()->SetClipping(false);
}

void CGridContainer::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    if (record.Id() == Property::GridMode) mode_ = record.As<GridMode>();
  }
  layout_->SetAreaMetrics(style_);
  layout_->SetMode(mode_);
  layout_->Layout(content_);
  FitHeightTo(layout_);
}

void CGridContainer::OnMessage(ViewMessage message) {
  switch (message) {
    case MSG_CONTENT_RESIZED:
      if (!RelayoutParent()) return;
      break;
    case MSG_NOTHING:
      return;
    case NAV_MSG_LEFT:
    case NAV_MSG_RIGHT:
      if (mode_ == GridMode::Row) break;
      return MoveFocusWithWrap(message == NAV_MSG_LEFT ? Direction::Back : Direction::Forward);
    case NAV_MSG_TAB:
      if (mode_ != GridMode::Cycle) break;
      return MoveFocusWithWrap(Direction::Forward);
    case CTRL_MSG_FOCUS_GAINED:
      return OnFocusEntered();
    case CTRL_MSG_FOCUS_LOST:
      return OnFocusLeft();
    case CTRL_MSG_HIGHLIGHT_ON:
      return LightBand();
    case CTRL_MSG_HIGHLIGHT_OFF:
      if (!holds_focus_) DimBand();
      return;
    default:
      break;
  }
  GetView()->SendMessageUp(message);
}

void CGridContainer::OnWidthChanged() {
  CPanelContainer::OnWidthChanged();
  kAxisX.Resize(band_, GetInnerView()->GetWidth());
}

void CGridContainer::OnHeightChanged() {
  CPanelContainer::OnHeightChanged();
  kAxisY.Move(band_, GetInnerView()->GetTop() + kBandInset);
  kAxisY.Resize(band_, std::max(GetInnerView()->GetHeight() - 2 * kBandInset, 0));
}

void CGridContainer::OnFocusEntered() {
  RecordFocusedChild();
  holds_focus_ = true;
  LightBand();
  Send(ITEM_EVENT_ROW_FOCUS);
}

void CGridContainer::OnFocusLeft() {
  GetView()->SendMessageUp(CTRL_MSG_FOCUS_LOST);
  holds_focus_ = false;
  DimBand();
  Send(ITEM_EVENT_ROW_FOCUS, {.number = kRowFocusLeft});
}

// Hover looks like the focus only where the style has nothing quieter.
void CGridContainer::LightBand() {
  if (!holds_focus_ && style_.images.hovered.IsSet()) return style_.images.hovered.DrawOn(*GetView());
  if (!holds_focus_ && style_.background.hovered != 0) return ShowBackground(*band_, style_.background.hovered);
  if (!style_.images.focused.IsSet()) return ShowBackground(*band_, style_.background.focused);
  ReplaceBackground(*band_, 0);
  style_.images.focused.DrawOn(*GetView());
}

void CGridContainer::DimBand() {
  if (style_.images.focused.IsSet() || style_.images.hovered.IsSet()) GetView()->SetDrawImage(false);
  ReplaceBackground(*band_, 0);
}
