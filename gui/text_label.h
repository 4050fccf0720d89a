// The widget that draws text, in its view's second colour. Only SetText sizes and redraws the view; the other setters
// take effect at the next SetText or CView::Redraw.
#pragma once

#include <optional>
#include <string>

#include "gui/widget.h"

struct Font;
struct TextLayout;

class CTextLabel : public CWidget {
 public:
  static constexpr ClassTag kClassTag = {u"CTextLabel"};

  explicit CTextLabel(CView* parent) : CWidget(parent) { SetClassTag(&kClassTag); }

  // Keeps a copy, and fits the view to it as the view's fit flags ask.
  void SetText(std::u16string_view text);
  const std::u16string& GetText() const { return text_; }

  int32_t GetFontSize() const { return font_size_; }
  void SetFontSize(int32_t pixels) { font_size_ = pixels; }
  // Selects one of the board's font files.
  void SetFontKey(const std::optional<EFI_GUID>& key) { font_key_ = key; }
  // Every family is drawn with the font that the key selects.
  const std::u16string& GetFamilyName() const { return family_name_; }
  void SetFamilyName(std::u16string_view name) { family_name_ = name; }
  Font GetFont() const;

  // Of the text within the view.
  void SetHorizontalAlignment(Alignment alignment) { horizontal_alignment_ = alignment; }
  void SetVerticalAlignment(Alignment alignment) { vertical_alignment_ = alignment; }
  // Kept free on both sides.
  void SetHorizontalInset(int32_t inset) { horizontal_inset_ = inset; }
  void SetVerticalInset(int32_t inset) { vertical_inset_ = inset; }
  void SetLeftShift(int32_t shift) { left_shift_ = shift; }
  void SetRightReduction(int32_t reduction) { right_reduction_ = reduction; }

  void SetMultiLine(bool multi_line) { multi_line_ = multi_line; }
  void SetWordWrap(bool word_wrap) { word_wrap_ = word_wrap; }
  // A line is font size x factor + addition high.
  void SetLineSpacing(float factor, float addition) {
    spacing_factor_ = factor;
    spacing_addition_ = addition;
  }

  // A radius of 0 turns it off.
  void SetGlow(int32_t radius) { glow_radius_ = radius; }
  // Both count while the view has a shadow.
  void SetShadowColour(Colour colour) { shadow_colour_ = colour; }
  void SetShadowMargin(int32_t margin) { shadow_margin_ = margin; }
  void SetCaret(std::optional<size_t> index) { caret_ = index; }

  void Paint(Canvas& canvas) override;

 private:
  TextLayout MakeLayout(int32_t width, int32_t height) const;
  void FitViewToText();
  void PaintShadow(Canvas& canvas, TextLayout layout) const;

  std::u16string text_;
  std::u16string family_name_ = u"Helvetica";
  std::optional<EFI_GUID> font_key_;
  std::optional<size_t> caret_;
  int32_t font_size_ = 18;
  Alignment horizontal_alignment_ = Alignment::Start;
  Alignment vertical_alignment_ = Alignment::Centre;
  int32_t horizontal_inset_ = 0;
  int32_t vertical_inset_ = 0;
  int32_t left_shift_ = 0;
  int32_t right_reduction_ = 0;
  float spacing_factor_ = 1;
  float spacing_addition_ = 4;
  int32_t glow_radius_ = 0;
  int32_t shadow_margin_ = 4;
  Colour shadow_colour_ = kOpaqueBlack;
  bool multi_line_ = true;
  bool word_wrap_ = true;
};
