#include "gui/controls/drag_resizer.h"

void CDragResizer::OnDragBegin() {
  if (!target_) return;
  start_ = CEventLoop::Instance().GetPointerPosition();
  start_width_ = target_->GetWidth();
  start_height_ = target_->GetHeight();
  if (!std::exchange(dragging_, true)) CEventLoop::Instance().AddPointerListener(this);
}

void CDragResizer::OnDragEnd() {
  if (std::exchange(dragging_, false)) CEventLoop::Instance().RemovePointerListener(this);
}

void CDragResizer::OnPointerMove(Point at) {
  if (!dragging_ || !target_) return;
  if (orientation_ != Orientation::Vertical) target_->SetWidth(width_range_.Clamp(start_width_ + at.x - start_.x));
  if (orientation_ != Orientation::Horizontal) target_->SetHeight(height_range_.Clamp(start_height_ + at.y - start_.y));
}
