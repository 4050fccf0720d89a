#include "text/screen/drawing.h"

#include <algorithm>

#include "engine/color_sequence.h"
#include "text/screen/screen_buffer.h"
#include "text/screen/text_metrics.h"

namespace {

// HII texts switch between narrow and wide glyphs with these.
constexpr char16_t kNarrowMark = 0xFFF0;
constexpr char16_t kWideMark = 0xFFF1;

constexpr uint8_t kColorBits = 0x07;
constexpr uint8_t kForegroundBits = 0x0F;
constexpr uint8_t kBrightBit = 0x08;
constexpr uint8_t kShadowAttribute = 0;

// ECMA-48 numbers its eight colours from 30 for the foreground and from 40 for the background.
constexpr uint8_t kFirstForegroundCode = 30;
constexpr uint8_t kFirstBackgroundCode = 40;

uint8_t UefiColor(uint8_t code, uint8_t first_code) {
  constexpr uint8_t kColors[] = {0, 4, 2, 6, 1, 5, 3, 7};
  const uint8_t index = code - first_code;
  return index < std::size(kColors) ? kColors[index] : 0;
}

uint8_t ApplyColors(uint8_t attribute, const ColorSequence& colors) {
  if (colors.Background != kColorUnchanged)
    attribute = (attribute & kForegroundBits) | UefiColor(colors.Background, kFirstBackgroundCode) << 4;
  if (colors.Foreground != kColorUnchanged)
    attribute = (attribute & ~kColorBits) | UefiColor(colors.Foreground, kFirstForegroundCode);
  if (colors.Intensity != kColorUnchanged)
    attribute = (attribute & ~kBrightBit) | (colors.Intensity & 1 ? kBrightBit : 0);
  return attribute;
}

// Draws until the next glyph would pass the cell `end`.
void DrawUpTo(size_t column, size_t row, size_t end, std::u16string_view text, uint8_t attribute) {
  const size_t width = TextColumns(text);
  if (row >= gScreenRows || column >= ScreenCells() || width == 0) return;
  TextScreenBuffer& screen = CurrentScreen();
  end = std::min(end, ScreenCells());
  size_t cell = std::min(CellAt(column, row), end);
  if (attribute != kKeepAttribute)
    std::fill_n(screen.attributes.begin() + cell, std::min(width, end - cell), attribute);

  uint8_t running = attribute;
  for (; !text.empty() && cell < end; text.remove_prefix(1)) {
    ColorSequence colors;
    if (const size_t last = ParseEscColorSequence(text, colors)) {
      running = ApplyColors(attribute, colors);
      text.remove_prefix(last);
    } else if (text.front() != kNarrowMark && text.front() != kWideMark) {
      const size_t next = cell + (IsWideGlyph(text.front()) ? 2 : 1);
      if (next > end) return;
      screen.characters[cell] = text.front();
      if (running != kKeepAttribute) screen.attributes[cell] = running;
      cell = next;
    }
  }
}

void DrawRule(size_t column, size_t row, size_t width, char16_t left, char16_t right) {
  const size_t inner = Minus(std::min(width, ScreenCells()), 2);
  DrawString(column, row, left + std::u16string(inner, kHorizontalLine) + right, kKeepAttribute);
}

}  // namespace

void DrawString(size_t column, size_t row, std::u16string_view text, uint8_t attribute) {
  DrawUpTo(column, row, ScreenCells(), text, attribute);
}

void DrawGlyph(size_t column, size_t row, char16_t glyph, uint8_t attribute) {
  DrawString(column, row, {&glyph, 1}, attribute);
}

void DrawChar(char16_t character, size_t cell) {
  if (cell >= ScreenCells()) return;
  CurrentScreen().characters[cell] = character;
  CurrentScreen().attributes[cell] = kWhiteOnBlack;
}

void DrawWrappedString(size_t column, size_t row, size_t width, size_t max_lines, std::u16string_view text,
                       uint8_t attribute) {
  const std::vector<std::u16string> lines = StrWordWrap(text, width);
  for (size_t next = 0, drawn = 0; next < lines.size() && drawn < max_lines; ++drawn) {
    DrawString(column, row + drawn, lines[next++], attribute);
    // A doubled line end counts as one.
    if (next < lines.size() && lines[next].empty()) ++next;
  }
}

void DrawStringAligned(size_t left, size_t right, size_t row, Justification justification, std::u16string_view text,
                       uint8_t attribute) {
  const size_t width = TextColumns(text);
  switch (justification) {
    case Justification::Right:
      return DrawString(std::max(Minus(right, width), left), row, text, attribute);
    case Justification::Centre:
      return DrawUpTo(left + Minus(right, left + width) / 2, row, CellAt(right, row), text, attribute);
    default:
      return DrawString(left, row, text, attribute);
  }
}

void DrawBoxFrame(size_t column, size_t row, size_t width, size_t height) {
  if (height == 0) return;
  const size_t bottom = row + height - 1;
  DrawRule(column, row, width, u'┌', u'┐');
  DrawRule(column, bottom, width, u'└', u'┘');
  for (size_t side = row + 1; side < std::min(bottom, gScreenRows); ++side) {
    DrawGlyph(column, side, u'│', kKeepAttribute);
    DrawGlyph(column + Minus(width, 1), side, u'│', kKeepAttribute);
  }
}

void DrawSeparator(size_t column, size_t row, size_t width) { DrawRule(column, row, width, u'├', u'┤'); }

void DrawFillRect(size_t column, size_t row, size_t width, size_t height, uint8_t attribute) {
  width = std::min(width, Minus(gScreenColumns - 1, column));
  height = std::min(height, Minus(gScreenRows - 1, row));
  if (width == 0) return;
  TextScreenBuffer& screen = CurrentScreen();
  for (size_t line = 0; line < height; ++line) {
    const size_t first = CellAt(column, row + line);
    // A wide glyph just left of the rectangle would reach into it.
    if (column > 0 && IsWideGlyph(FlushedScreen().characters[first - 1])) screen.characters[first - 1] = u' ';
    std::fill_n(&screen.characters[first], width, u' ');
    std::fill_n(&screen.attributes[first], width, attribute);
  }
}

void DrawShadowBox(size_t column, size_t row, size_t width, size_t height, uint8_t attribute, bool frame, bool shadow) {
  if (shadow) DrawFillRect(column + 2, row + 1, width, height, kShadowAttribute);
  DrawFillRect(column, row, width, height, attribute);
  if (frame && width > 0) DrawBoxFrame(column, row, width, height);
}
