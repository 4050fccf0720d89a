// Measuring, wrapping and drawing of UTF-16 text with colour codes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/kit/canvas.h"

// In pixels, rounded down.
int32_t TextWidth(std::u16string_view text, const Font& font);
// The code units up to and including the glyph that reaches the width.
size_t TextCountFit(std::u16string_view text, const Font& font, float width);
// The code units of the first line, broken after a word or a line feed. Never 0 for a text that is not empty.
size_t TextCountWrap(std::u16string_view text, const Font& font, float width);

enum class WrapMode : uint8_t { SingleLineWords, MultiLineWords, SingleLineCharacters, MultiLineCharacters };
enum class TextPlacement : uint8_t { Top, Centre, Bottom };

struct TextLine {
  size_t start = 0;
  size_t end = 0;  // without the blank or line feed that ended the line
  float baseline = 0;
};

struct TextLayout {
  static constexpr size_t kMaxLines = 50;

  float LineHeight() const { return static_cast<float>(font.size) * spacing_factor + spacing_addition; }

  RectF rect;
  float spacing_factor = 1;
  float spacing_addition = 0;
  WrapMode mode = WrapMode::MultiLineWords;
  TextPlacement placement = TextPlacement::Top;
  // Each line puts the point that lies this part of its width from its start (0, 1/2 or 1) at the anchor.
  float alignment = 0;
  std::optional<float> anchor_x;  // by default that point of the rectangle
  std::optional<size_t> caret;    // an index into `displayed`
  Font font;
  std::u16string_view source;
  std::u16string displayed;     // the source without its colour codes
  std::vector<TextLine> lines;  // as last drawn
};

// The text must outlive the layout's use of it.
void TextLayoutSetText(TextLayout& layout, std::u16string_view text, const Font& font);
// The height of all lines. The single-line modes are measured as if they wrapped.
float TextLayoutMeasure(const TextLayout& layout);
// Colour codes change the brush's colour unless `use_colour_codes` is false.
void TextLayoutDraw(TextLayout& layout, Canvas& canvas, Brush brush, bool use_colour_codes = true);
