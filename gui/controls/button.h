// The general clickable control: a text, an icon beside or above it, or just a picture.
#pragma once

#include "gui/controls/button_base.h"

class CButton : public CButtonBase {
 public:
  explicit CButton(CView* parent) : CButtonBase(parent) {}

  // Shows a text that is not the control's value.
  void SetText(std::u16string_view text);

  void Activate() override;
  void ApplyProperties(PropertyList properties) override;
  void SetValueData(ValueData value) override;
  void UpdateStateColors() override;

  void OnClick(const PointerEvent& event) override;
  void OnHighlightOn(const PointerEvent& event) override;
  void OnHighlightOff(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override { return ActivateOnEnter(action); }
  void OnPress() override;
  void OnRelease() override;

 private:
  bool HasIcon() const;
  void LayOutTextOnly(std::u16string_view text);
  void LayOutIconAbove(std::u16string_view text);
  void ReportPointerLeft();

  bool activate_when_not_focusable_ = false;
  bool report_pointer_ = false;
};
