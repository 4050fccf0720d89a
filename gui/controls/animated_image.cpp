#include "gui/controls/animated_image.h"

namespace {

constexpr uint32_t kTransitionMilliseconds = 400;
constexpr uint8_t kOpaque = 0xFF;

}  // namespace

CAnimatedImage::CAnimatedImage(CView* parent)
    : CResponsiveControl(parent),
      front_view_(new CView(GetInnerView())),
      back_view_(new CView(GetInnerView())),
      animation_(this, kTransitionMilliseconds, EaseLinear) {}

void CAnimatedImage::SetImage(uint16_t id) {
  style_.images.normal.id = id;
  Picture().LoadInto(*front_view_);
}

void CAnimatedImage::StartTransition() {
  if (running_) {
    animation_.Stop();
    OnTransitionEnd();
  }
  front_view_->SetDrawImage(true);
  back_view_->SetDrawImage(true);
  running_ = transition_;
  final_left_ = front_view_->GetLeft();
  final_width_ = front_view_->GetWidth();
  animation_.Start();
}

void CAnimatedImage::OnTransitionStep(double progress) {
  front_view_->SetAlpha(kOpaque);
  if (running_ == ImageTransition::Grow) {
    back_view_->SetAlpha(0);
    front_view_->SetWidth(static_cast<int32_t>(final_width_ * progress));
  } else {
    back_view_->SetAlpha(kOpaque - static_cast<uint8_t>(kOpaque * progress));
    front_view_->SetLeft(static_cast<int32_t>(final_left_ + final_width_ * (1 - progress)));
  }
}

void CAnimatedImage::OnTransitionEnd() {
  OnTransitionStep(1);
  running_.reset();
  front_view_->SetDrawImage(true);
  back_view_->SetDrawImage(false);
}

void CAnimatedImage::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  GetView()->SetDrawImage(false);
  front_view_->SetDrawImage(true);
  back_view_->SetDrawImage(false);
  for (CView* view : {front_view_, back_view_}) Picture().LoadInto(*view);
}

void CAnimatedImage::UpdateStateColors() {
  if (GetState() != ControlState::Disabled && !hovered_) Picture().DrawOn(*front_view_);
}

void CAnimatedImage::OnViewDestroyed() {
  CControl::OnViewDestroyed();
  animation_.Stop();
}

void CAnimatedImage::OnClick(const PointerEvent&) {
  if (IsEnabled() && HasItem()) Send(ITEM_EVENT_ACTIVATE);
}

void CAnimatedImage::OnWidthChanged() {
  CControl::OnWidthChanged();
  for (CView* view : {front_view_, back_view_}) view->SetWidth(GetInnerView()->GetWidth());
}

void CAnimatedImage::OnHeightChanged() {
  CControl::OnHeightChanged();
  for (CView* view : {front_view_, back_view_}) view->SetHeight(GetInnerView()->GetHeight());
}
