// A two-valued setting shown as a switch. It only asks for the other value; the application writes it back, and the
// picture follows at the SetState that comes after the value.
#pragma once

#include <string>

#include "gui/controls/responsive_control.h"

class CToggleSwitch : public CResponsiveControl {
 public:
  explicit CToggleSwitch(CView* parent);

  bool IsOn() const { return on_; }
  CTextLabel& GetLeftLabel() const { return *left_label_; }
  CTextLabel& GetRightLabel() const { return *right_label_; }

  void Activate() override;
  void ApplyProperties(PropertyList properties) override;
  void SetValueData(ValueData value) override;
  void SetState(ControlState state) override;
  CView* GetContentView() override { return state_view_; }
  void UpdateStateColors() override;

  void OnClick(const PointerEvent& event) override;
  void OnHighlightOn(const PointerEvent& event) override;
  void OnHighlightOff(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override { return ActivateOnEnter(action); }
  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  struct PicturePair {
    ControlImage on;
    ControlImage off;
  };

  CTextLabel* CreateLabel();
  void ShowLabels();
  std::optional<ControlImage> PictureFor(Look look) const;

  CView* state_view_;
  CTextLabel* left_label_;
  CTextLabel* right_label_;
  SwitchLabels labels_ = SwitchLabels::OnOff;
  std::u16string left_text_;
  std::u16string right_text_;
  PerLook<PicturePair> pictures_;
  uint32_t inactive_colour_ = 0;
  bool on_ = false;
};
