#include "gui/text_layout.h"

#include "engine/text_strings.h"
#include "platform/base/strings.h"

namespace {

constexpr float kCaretHeight = 16;
constexpr uint64_t kFirstColourCode = 30;
constexpr Colour kCodeColours[] = {0xFF000000, 0xFFFF0037, 0xFF178918, 0xFFFFF100, 0xFF5BEBE5, 0xFFF421CC,
                                   0xFF08E0E0, 0xFF9E9E9E, 0xFF101010, 0xFF1010FF, 0xFF10FF10, 0xFF10FFFF,
                                   0xFFFF1010, 0xFFFF10F0, 0xFFFFFF10, 0xFFFFFFFF};

bool IsBlank(char32_t character) { return character >= 1 && character <= ' '; }

// Steps through a text glyph by glyph, adding up the widths.
class GlyphWalker {
 public:
  GlyphWalker(std::u16string_view text, const Font& font) : rest_(text), length_(text.size()), font_(font) {}

  bool AtEnd() const { return rest_.empty(); }
  size_t Count() const { return length_ - rest_.size(); }
  // Rounded down for wrapping too: a text has to fit into a view that was sized by TextWidth.
  int32_t Width() const { return static_cast<int32_t>(pen_.Position() >> 16); }

  char32_t Step() {
    const char32_t character = TakeCodePoint(rest_);
    if (font_.typeface) pen_.Place(font_.typeface->GetGlyph(character, font_.size));
    return character;
  }

 private:
  std::u16string_view rest_;
  size_t length_;
  Font font_;
  GlyphPen pen_;
};

// From what stands between the brackets and the "m": the number between the first two semicolons.
std::optional<Colour> ColourOfSequence(std::u16string_view fields) {
  const size_t first = fields.find(u';');
  const size_t second = first == fields.npos ? first : fields.find(u';', first + 1);
  if (second == fields.npos || second == first + 1) return std::nullopt;
  const uint64_t row = ParseUnsigned(fields.substr(first + 1, second - first - 1)).value_or(0) - kFirstColourCode;
  return kCodeColours[row < std::size(kCodeColours) ? row : 0];
}

// Follows the source text in step with the displayed one, to find the colour changes.
class ColourScanner {
 public:
  explicit ColourScanner(std::u16string_view source) : rest_(source) {}

  // Passes over at most `count` characters of one colour, and the sequences before them. Returns how many they were.
  size_t TakeRun(size_t count, Colour& colour) {
    while (const size_t opening = OpeningLength()) {
      const size_t end = std::min(rest_.find(u'm'), rest_.size());
      colour = ColourOfSequence(rest_.substr(opening, end - opening)).value_or(colour);
      rest_.remove_prefix(std::min(end + 1, rest_.size()));
    }
    if (rest_.empty()) return count;
    size_t taken = 0;
    for (; taken < count && !rest_.empty() && OpeningLength() == 0; ++taken) rest_.remove_prefix(1);
    return taken;
  }

 private:
  size_t OpeningLength() const {
    if (rest_.empty() || (rest_[0] != u'\x1b' && rest_[0] != u'\\')) return 0;
    for (std::u16string_view opening : {u"\x1b[", u"\\x1b["}) {
      if (rest_.starts_with(opening)) return opening.size();
    }
    return 0;
  }

  std::u16string_view rest_;
};

bool IsMultiLine(WrapMode mode) { return mode == WrapMode::MultiLineWords || mode == WrapMode::MultiLineCharacters; }

size_t CountLine(const TextLayout& layout, std::u16string_view text) {
  const bool words = layout.mode == WrapMode::SingleLineWords || layout.mode == WrapMode::MultiLineWords;
  return (words ? TextCountWrap : TextCountFit)(text, layout.font, layout.rect.Width());
}

float FirstBaseline(const TextLayout& layout, const FontMetrics& metrics) {
  float offset = 0;
  if (layout.placement != TextPlacement::Top) {
    const float block = std::max(IsMultiLine(layout.mode) ? TextLayoutMeasure(layout) : 0, layout.LineHeight());
    offset = layout.rect.Height() - block;
    // Of more lines than there is room for, a centred text shows the first ones.
    if (layout.placement == TextPlacement::Centre) offset = block > layout.LineHeight() && offset < 0 ? 0 : offset / 2;
  }
  return layout.rect.top + offset - metrics.ascent;
}

float LineStartX(const TextLayout& layout, const TextLine& line) {
  const float anchor = layout.anchor_x.value_or(layout.rect.left + layout.rect.Width() * layout.alignment);
  if (layout.alignment == 0) return anchor;
  const std::u16string_view text = std::u16string_view(layout.displayed).substr(line.start, line.end - line.start);
  return anchor - static_cast<float>(FloorToInt(static_cast<float>(TextWidth(text, layout.font)) * layout.alignment));
}

void BreakLines(TextLayout& layout, const FontMetrics& metrics) {
  const std::u16string_view text = layout.displayed;
  float baseline = FirstBaseline(layout, metrics);
  for (size_t start = 0; layout.lines.size() < TextLayout::kMaxLines; baseline += layout.LineHeight()) {
    const size_t end = start + CountLine(layout, text.substr(start));
    const bool line_feed = end > start && text[end - 1] == u'\n';
    const bool broken_at_blank = end < text.size() && text[end - 1] == u' ';
    layout.lines.push_back({start, line_feed || broken_at_blank ? end - 1 : end, baseline});
    start = end;

    // A final line feed leaves an empty line, for the caret to stand in.
    if (end == text.size() && !line_feed) return;
    const bool has_room =
        IsMultiLine(layout.mode) && baseline + metrics.ascent + layout.LineHeight() < layout.rect.bottom;
    if (end < text.size() && !has_room) return;
  }
}

// A caret just behind the blank or line feed that ended a line stands at the start of the next.
void TextLayoutDrawCaret(const TextLayout& layout, Canvas& canvas, const Brush& brush) {
  const size_t caret = *layout.caret;
  for (const TextLine& line : layout.lines) {
    if (caret > line.end) continue;
    const std::u16string_view before = std::u16string_view(layout.displayed).substr(line.start, caret - line.start);
    const float x = LineStartX(layout, line) + static_cast<float>(TextWidth(before, layout.font)) + 0.5f;
    const auto foot = static_cast<float>(RoundToInt(line.baseline));
    return canvas.DrawLine({x, foot - kCaretHeight}, {x, foot}, brush);
  }
}

}  // namespace

int32_t TextWidth(std::u16string_view text, const Font& font) {
  GlyphWalker walker(text, font);
  while (!walker.AtEnd()) walker.Step();
  return walker.Width();
}

size_t TextCountFit(std::u16string_view text, const Font& font, float width) {
  GlyphWalker walker(text, font);
  while (!walker.AtEnd()) {
    walker.Step();
    if (static_cast<float>(walker.Width()) >= width) break;
  }
  return walker.Count();
}

size_t TextCountWrap(std::u16string_view text, const Font& font, float width) {
  if (const size_t line_feed = text.find(u'\n'); line_feed != text.npos) text = text.substr(0, line_feed + 1);
  size_t word_start = 0;
  bool after_blank = false;
  for (GlyphWalker walker(text, font); !walker.AtEnd();) {
    const size_t before = walker.Count();
    const bool blank = IsBlank(walker.Step());
    if (!blank && after_blank) word_start = before;
    after_blank = blank;
    if (static_cast<float>(walker.Width()) <= width) continue;

    if (blank) return std::find_if_not(text.begin() + before, text.end(), IsBlank) - text.begin();
    if (word_start > 0) return word_start;
    return before > 0 ? before : walker.Count();
  }
  return text.size();
}

void TextLayoutSetText(TextLayout& layout, std::u16string_view text, const Font& font) {
  layout.source = text;
  layout.displayed = StrStripColorCodes(text);
  layout.font = font;
}

float TextLayoutMeasure(const TextLayout& layout) {
  if (!(layout.rect.Width() > 0)) return 0;
  const auto count = layout.mode == WrapMode::MultiLineCharacters ? TextCountFit : TextCountWrap;
  float height = 0;
  for (std::u16string_view rest = layout.displayed; !rest.empty(); height += layout.LineHeight()) {
    rest.remove_prefix(count(rest, layout.font, layout.rect.Width()));
  }
  return height;
}

void TextLayoutDraw(TextLayout& layout, Canvas& canvas, Brush brush, bool use_colour_codes) {
  layout.lines.clear();
  if (!(layout.rect.Width() > 0) || !layout.font.typeface) return;
  const FontMetrics metrics = layout.font.typeface->GetMetrics(layout.font.size);
  BreakLines(layout, metrics);

  const std::u16string_view text = layout.displayed;
  ColourScanner colours(use_colour_codes ? layout.source : std::u16string_view());
  size_t position = 0;
  for (const TextLine& line : layout.lines) {
    while (position < line.start) position += colours.TakeRun(line.start - position, brush.colour);
    if (line.baseline + metrics.descent + metrics.leading <= 0) continue;
    for (float x = LineStartX(layout, line); position < line.end;) {
      const size_t count = colours.TakeRun(line.end - position, brush.colour);
      x += canvas.DrawText(text.substr(position, count), {x, line.baseline}, layout.font, brush);
      position += count;
    }
  }
  if (layout.caret) TextLayoutDrawCaret(layout, canvas, brush);
}
