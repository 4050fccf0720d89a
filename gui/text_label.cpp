#include "gui/text_label.h"

#include "gui/fonts.h"
#include "gui/text_layout.h"

namespace {

// Added to the height of a fitted text.
constexpr int32_t kFitSlack = 4;
// The shadow falls this much short of the margin kept for it, so that its blur stays inside the view.
constexpr int32_t kShadowBlurClearance = 2;

WrapMode ModeOf(bool multi_line, bool word_wrap) {
  if (multi_line) return word_wrap ? WrapMode::MultiLineWords : WrapMode::MultiLineCharacters;
  return word_wrap ? WrapMode::SingleLineWords : WrapMode::SingleLineCharacters;
}

TextPlacement PlacementOf(Alignment alignment) {
  if (alignment == Alignment::Centre) return TextPlacement::Centre;
  return alignment == Alignment::End ? TextPlacement::Bottom : TextPlacement::Top;
}

}  // namespace

Font CTextLabel::GetFont() const { return FindFont(font_size_, font_key_); }

void CTextLabel::SetText(std::u16string_view text) {
  if (text.empty() && text_.empty()) return;
  text_ = std::u16string(text.substr(0, text.find(u'\0')));
  FitViewToText();
  GetView()->Redraw();
}

// For a box of that size, the insets included.
TextLayout CTextLabel::MakeLayout(int32_t width, int32_t height) const {
  TextLayout layout;
  layout.rect = Rect::FromSize(horizontal_inset_ + left_shift_, vertical_inset_,
                               width - 2 * horizontal_inset_ - right_reduction_, height - 2 * vertical_inset_);
  layout.spacing_factor = spacing_factor_;
  layout.spacing_addition = spacing_addition_;
  layout.mode = ModeOf(multi_line_, word_wrap_);
  TextLayoutSetText(layout, text_, GetFont());
  return layout;
}

void CTextLabel::FitViewToText() {
  CView* view = GetView();
  const int32_t shadow = view->HasShadow() ? 2 * shadow_margin_ : 0;
  auto fit_height = [&](const TextLayout& layout) {
    const float wrapped = TextLayoutMeasure(layout);
    const float drawn = multi_line_ ? wrapped : std::min(wrapped, layout.LineHeight());
    view->SetHeight(FloorToInt(drawn) + 2 * vertical_inset_ + kFitSlack + shadow);
  };
  auto fit_width = [&](const TextLayout& layout) {
    view->SetWidth(TextWidth(layout.displayed, layout.font) + 2 * horizontal_inset_ - right_reduction_ + shadow);
  };

  if (view->GetFitSize()) {
    if (!view->GetParent()) return;
    const TextLayout layout = MakeLayout(view->GetParent()->GetWidth(), 0);
    fit_height(layout);
    fit_width(layout);
  } else if (view->GetFitHeight()) {
    fit_height(MakeLayout(view->GetWidth(), 0));
  } else if (view->GetFitWidth()) {
    fit_width(MakeLayout(0, 0));
  }
}

void CTextLabel::Paint(Canvas& canvas) {
  if (text_.empty() && !caret_) return;
  const CView* view = GetView();
  TextLayout layout = MakeLayout(view->GetWidth(), view->GetHeight());
  layout.placement = PlacementOf(vertical_alignment_);
  if (!text_.empty() && (horizontal_alignment_ == Alignment::Centre || horizontal_alignment_ == Alignment::End)) {
    const bool centred = horizontal_alignment_ == Alignment::Centre;
    layout.alignment = centred ? 0.5f : 1;
    layout.anchor_x = static_cast<float>(centred ? view->GetWidth() / 2 : view->GetWidth());
  }
  if (view->HasShadow()) PaintShadow(canvas, layout);

  layout.caret = caret_;
  TextLayoutDraw(layout, canvas,
                 {.colour = view->GetSecondColour(),
                  .blur_radius = static_cast<float>(glow_radius_),
                  .blur_style = view->GetTextBlurStyle()});
}

void CTextLabel::PaintShadow(Canvas& canvas, TextLayout layout) const {
  const auto distance = static_cast<float>(shadow_margin_ - kShadowBlurClearance);
  const ScopedCanvasState state(canvas);
  canvas.Translate(distance, distance);
  TextLayoutDraw(layout, canvas, {.colour = shadow_colour_, .blur_radius = distance}, false);
}
