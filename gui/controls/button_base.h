// What the button and the item button share: a text with an optional icon, and the colours and pictures of each state.
#pragma once

#include "gui/controls/responsive_control.h"

class CButtonBase : public CResponsiveControl {
 public:
  // The label's own view, the text view, lies inside the label view, which shows the state pictures.
  CTextLabel& GetLabel() const { return *label_; }
  CView* GetTextView() const;
  CView* GetLabelView() const { return label_view_; }
  CView* GetIconView() const { return icon_view_; }

  CView* GetContentView() override { return label_view_; }

  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void UpdateHover() override;

 protected:
  explicit CButtonBase(CView* parent);

  void ReadLabelProperty(const PropertyRecord& record);
  void FinishLabelProperties();

  // The value as text, or nothing when there is none to show.
  std::optional<std::u16string> ValueText() const;

  bool LabelFits() const { return label_view_->GetFitWidth(); }
  bool HasIconBesideText() const { return layout_ == ButtonLayout::IconLeft || layout_ == ButtonLayout::IconRight; }

  // The first three let the text decide the width; the last shares out the width that the control has.
  void SetFittedText(std::u16string_view text);
  void FitToTextAlone(std::u16string_view text);
  void FitToTextAndIcon(std::u16string_view text, bool has_icon);
  void FitTextBesideIcon(std::u16string_view text, bool has_icon);
  // Fits the control to the text if its label fits. Otherwise a text alone is shown as it is, one with an icon not at
  // all.
  void LayOutUnlessFixed(std::u16string_view text, bool has_icon);

  // A control that is only focus-marked takes a pale form of the focused look.
  bool IsOnlyFocusMarked(Look look) const { return look == Look::Normal && focus_marked_; }
  void ShowBackdrop(Look look);
  void ShowLabelBackground(Look look);
  void SetLabelAlpha(uint8_t alpha);

  CView* icon_view_;
  CView* label_view_;
  CTextLabel* label_;
  ButtonLayout layout_ = ButtonLayout::TextOnly;
  int32_t text_width_ = 200;
  bool activate_on_focus_ = false;
  uint32_t label_background_ = 0;
  uint32_t focused_label_background_ = 0;
  uint8_t label_alpha_ = CView::kOpaque;

 private:
  void PlaceIconBesideText();
};
