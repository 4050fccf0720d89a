// A value shown as one text label: prompts, help texts and read-only values. It sizes itself to its text.
#pragma once

#include "gui/controls/responsive_control.h"

class CTextItem : public CResponsiveControl {
 public:
  explicit CTextItem(CView* parent);

  CTextLabel& GetLabel() const { return *label_; }

  void ApplyProperties(PropertyList properties) override;
  void SetValueData(ValueData value) override;
  CView* GetContentView() override;
  void UpdateStateColors() override;

  void OnClick(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void ShowText(std::u16string_view text);
  void FitToText();

  CTextLabel* label_;
  bool has_text_ = false;
  int32_t minimum_height_ = 0;
  Alignment vertical_alignment_ = Alignment::Start;
};
