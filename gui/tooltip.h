// A small white box of text. Whoever shows it sets its position and width; the height follows the text.
#pragma once

#include "gui/text_label.h"

class CTooltip final : public CWidget {
 public:
  explicit CTooltip(CView* parent);

  void SetText(std::u16string_view text);
  const std::u16string& GetText() const { return label_->GetText(); }

  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;

 private:
  CTextLabel* label_;
};
