#include "gui/controls/image.h"

CImage::CImage(CView* parent)
    : CResponsiveControl(parent), main_view_(new CView(GetInnerView())), overlay_view_(new CView(GetInnerView())) {}

void CImage::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  if (!style_.images.hovered.IsSet()) overlay_view_->SetAlpha(0);
  ShowBackground(*main_view_, style_.background.normal);
}

void CImage::UpdateStateColors() {
  const bool disabled = GetState() == ControlState::Disabled;
  if (hovered_ && !disabled) return style_.images.hovered.DrawOn(*overlay_view_);
  if (overlay_view_->GetDrawImage()) overlay_view_->SetDrawImage(false);
  style_.images[disabled ? Look::Disabled : Look::Normal].DrawOn(*main_view_);
}

void CImage::OnWidthChanged() {
  CControl::OnWidthChanged();
  for (CView* view : {main_view_, overlay_view_}) view->SetWidth(GetInnerView()->GetWidth());
}

void CImage::OnHeightChanged() {
  CControl::OnHeightChanged();
  for (CView* view : {main_view_, overlay_view_}) view->SetHeight(GetInnerView()->GetHeight());
}
