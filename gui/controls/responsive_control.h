// A control whose look follows its state, the pointer and the focus, and which ignores the pointer unless enabled.
#pragma once

#include "gui/controls/control.h"

class CResponsiveControl : public CControl {
 public:
  using CControl::CControl;

  void SetState(ControlState state) override;
  void OnHighlightOn(const PointerEvent& event) override { BeginHover(event); }
  void OnHighlightOff(const PointerEvent& event) override { EndHover(event); }
  void OnPress() override;
  void OnRelease() override;

 protected:
  // False when the event was ignored.
  bool BeginHover(const PointerEvent& event);
  bool EndHover(const PointerEvent& event);

  // Enter activates the control if it is enabled; other keys navigate.
  bool ActivateOnEnter(KEY_ACTION action);
};
