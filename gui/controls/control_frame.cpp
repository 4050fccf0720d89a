#include "gui/controls/control_frame.h"

#include "platform/kit/canvas.h"

namespace {

// The shadow's blur stays this far inside the view's edge.
constexpr int32_t kShadowClearance = 2;

}  // namespace

CControlFrame::CControlFrame(CView* parent) : CControlFrame(parent, Unannounced{}) { AnnounceToParent(); }

CControlFrame::CControlFrame(CView* parent, Unannounced) {
  (new CView(parent))->SetWidget(this);
  inner_view_ = new CView(GetView());
  mover_.SetTarget(GetView());
  resizer_.SetTarget(GetView());
  scroller_.SetTarget(GetView());
  inner_view_->SetClipping(true);
  inner_view_->SetLeft(inset_x_);
  inner_view_->SetTop(inset_y_);
  GetView()->SetRendersContent(true);
}

void CControlFrame::AnnounceToParent() {
  if (CView* parent = GetView()->GetParent()) parent->OnChildAdded(GetView());
}

void CControlFrame::OnViewDestroyed() {
  if (mover_.IsDragging()) mover_.EndDrag();
  if (scroller_.IsDragging()) scroller_.EndDrag();
  scroller_.StopFling();
  resizer_.OnDragEnd();
}

void CControlFrame::Paint(Canvas& canvas) {
  const CView& view = *GetView();
  const RectF frame = Rect::FromSize(0, 0, view.GetWidth(), view.GetHeight()).Grown(-shadow_inset_);
  const auto draw = [&](float inset, const Brush& brush) {
    const RectF rect = {frame.left + inset, frame.top + inset, frame.right - inset, frame.bottom - inset};
    canvas.DrawRoundRect(rect, static_cast<float>(corner_radius_) - inset, brush);
  };

  const auto blur = static_cast<float>(shadow_inset_ - kShadowClearance);
  if (view.HasShadow()) draw(0, {.colour = shadow_colour_, .blur_radius = blur, .blur_style = BlurStyle::Outer});
  // The border takes the outermost pixels whole. Stroked along their edge, it would show at half its strength.
  const float border = view.HasBorder() && AlphaOf(border_colour_) != 0 ? 1 : 0;
  if (border != 0) draw(border / 2, {.colour = border_colour_, .stroke = true, .stroke_width = border});
  if (view.HasFill()) draw(border, {.colour = fill_colour_});
}

void CControlFrame::OnPointerDown(const PointerEvent& event) {
  if (drag_move_) {
    GetView()->BringToFront();
    mover_.BeginDrag();
  } else if (drag_resize_) {
    resizer_.OnDragBegin();
  } else if (drag_scroll_) {
    scroller_.BeginDrag();
  } else {
    CWidget::OnPointerDown(event);
  }
}

void CControlFrame::OnPointerUp(const PointerEvent& event) {
  if (drag_move_) {
    mover_.EndDrag();
  } else if (drag_resize_) {
    return resizer_.OnDragEnd();
  } else if (drag_scroll_) {
    return scroller_.EndDrag();
  }
  // After a move this is how the container learns of the drop.
  CWidget::OnPointerUp(event);
}

void CControlFrame::OnWidthChanged() { inner_view_->SetWidth(GetView()->GetWidth() - 2 * inset_x_); }

void CControlFrame::OnHeightChanged() { inner_view_->SetHeight(GetView()->GetHeight() - 2 * inset_y_); }
