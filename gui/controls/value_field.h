// A control that shows its value in one label which fills its frame: what the editors and the combo box start from.
#pragma once

#include "gui/controls/responsive_control.h"
#include "gui/text_label.h"

class CValueField : public CResponsiveControl {
 public:
  CTextLabel& GetLabel() const { return *label_; }

  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return label_->GetView(); }

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  static constexpr int32_t kTextSize = 20;

  explicit CValueField(CView* parent);

  // Makes the label one line that is as high as its text.
  void UseSingleLine(Colour text_colour);
  // Gives the control the label's size in each direction in which the label fits its text.
  void FitToLabel();

  // Hover comes before focus, and a look without a text colour of its own is passed over.
  Look GetLookWithTextColour() const;

  CTextLabel* const label_;
};
