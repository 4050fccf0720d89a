#include "gui/controls/image_button.h"

void CImageButton::Activate() {
  Report(ITEM_EVENT_ACTIVATE);
  UpdateStateColors();
}

void CImageButton::UpdateStateColors() {
  const Look look = GetLookWithGreying();
  const bool under_pointer = look == Look::Hovered || look == Look::HoveredFocused;
  if (under_pointer && !style_.images.hovered.IsSet()) return;

  if (under_pointer) {
    Show(*main_view_, toggled_ ? Look::HoveredFocused : Look::Focused);
  } else if (toggled_) {
    Show(*main_view_, Look::Hovered);
  } else {
    Show(*main_view_, look == Look::Focused ? Look::Focused : Look::Normal);
  }

  if (toggled_ && look == Look::Focused) return Show(*overlay_view_, Look::Focused);
  overlay_view_->SetDrawImage(false);
}

void CImageButton::Show(CView& view, Look picture) const {
  ControlImage{style_.images[picture].id, style_.images.normal.package}.DrawOn(view);
}

void CImageButton::OnClick(const PointerEvent&) {
  if (IsEnabled()) Activate();
}
