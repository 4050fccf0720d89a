// A list row with an icon, a text and a small trailing icon that shows under the pointer. It asks for kTrailingAction
// (a click at its right end, or Delete) or kAlternateAction (a middle click, or F4); a plain click or Enter does
// nothing.
#pragma once

#include "gui/controls/button_base.h"

class CItemButton : public CButtonBase {
 public:
  explicit CItemButton(CView* parent);

  CView* GetTrailingView() const { return trailing_view_; }

  void Activate() override;
  void ApplyProperties(PropertyList properties) override;
  void SetValueData(ValueData value) override;
  void UpdateStateColors() override;

  void OnClick(const PointerEvent& event) override;
  void OnMiddleButton(const PointerEvent& event) override;
  void OnHighlightOn(const PointerEvent& event) override;
  void OnHighlightOff(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnRelease() override;

 private:
  bool IsInTrailingArea(const PointerEvent& event) const;
  bool IsOverTrailingIcon(const PointerEvent& event) const;
  void Request(uint32_t action);
  void LayOut(std::u16string_view text);
  void ShowTrailingIcon(bool shown);

  CView* trailing_view_;
  uint16_t trailing_icon_ = 0;
  uint16_t hover_trailing_icon_ = 0;
  bool over_trailing_icon_ = false;
};
