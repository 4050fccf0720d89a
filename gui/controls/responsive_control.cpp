#include "gui/controls/responsive_control.h"

void CResponsiveControl::SetState(ControlState state) {
  CControl::SetState(state);
  if (state != ControlState::Hidden) UpdateStateColors();
}

void CResponsiveControl::OnPress() {
  CControl::OnPress();
  UpdateStateColors();
}

void CResponsiveControl::OnRelease() {
  CControl::OnRelease();
  UpdateStateColors();
}

bool CResponsiveControl::BeginHover(const PointerEvent& event) {
  if (!IsEnabled() || hovered_) return false;
  CControl::OnHighlightOn(event);
  UpdateStateColors();
  return true;
}

bool CResponsiveControl::EndHover(const PointerEvent& event) {
  // A control that was disabled under the pointer must not come back hovered.
  if (IsEnabled() || hovered_) CControl::OnHighlightOff(event);
  if (!IsEnabled()) return false;
  UpdateStateColors();
  return true;
}

bool CResponsiveControl::ActivateOnEnter(KEY_ACTION action) {
  if (action != KEY_ACTION_SELECT) return CControl::OnKeyAction(action);
  // A control keeps the focus when it is disabled.
  if (IsEnabled()) Activate();
  return true;
}
