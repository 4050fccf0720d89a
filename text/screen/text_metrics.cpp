#include "text/screen/text_metrics.h"

#include <algorithm>

#include "engine/color_sequence.h"
#include "engine/hii/hii_font.h"
#include "text/screen/screen_buffer.h"

namespace {

constexpr std::u16string_view kEllipsis = u"...";

// Takes at least one character, however narrow the width.
std::u16string_view TakeWrappedLine(std::u16string_view& text, size_t width) {
  if (TextColumns(text) <= width) return std::exchange(text, {});
  const std::u16string_view fitting = text.substr(0, std::max<size_t>(StrFitWidth(text, width), 1));
  const size_t space = fitting.rfind(u' ');
  const bool at_space = space != fitting.npos && space > 0;
  text.remove_prefix(at_space ? space + 1 : fitting.size());
  return at_space ? fitting.substr(0, space) : fitting;
}

}  // namespace

size_t TextColumns(std::u16string_view text) { return MeasureStringWidth(text) / kWidthPerColumn; }

bool IsWideGlyph(char16_t character) { return character && TextColumns({&character, 1}) == 2; }

size_t StrFitWidth(std::u16string_view text, size_t columns) {
  size_t used = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    used += TextColumns(text.substr(i, 1));
    if (used > columns) return i;
  }
  return text.size();
}

std::u16string_view CutToWidth(std::u16string_view text, size_t columns) {
  return text.substr(0, StrFitWidth(text, columns));
}

std::u16string Ellipsize(std::u16string_view text, size_t columns) {
  if (TextColumns(text) <= columns) return std::u16string(text);
  return std::u16string(CutToWidth(text, Minus(columns, kEllipsis.size()))).append(kEllipsis);
}

std::u16string_view TakeLine(std::u16string_view& text) {
  const std::u16string_view line = text.substr(0, text.find_first_of(u"\r\n"));
  text.remove_prefix(line.size());
  if (!text.empty()) text.remove_prefix(text.starts_with(u"\r\n") ? 2 : 1);
  return line;
}

void CopyColorEscape(std::u16string_view line, std::u16string& sequence) {
  for (; !line.empty(); line.remove_prefix(1)) {
    ColorSequence colors;
    if (const size_t last = ParseEscColorSequence(line, colors)) sequence = line.substr(0, last + 1);
  }
}

std::vector<std::u16string> StrWordWrap(std::u16string_view text, size_t width) {
  std::vector<std::u16string> lines;
  std::u16string color;
  while (!text.empty()) {
    std::u16string_view paragraph = TakeLine(text);
    do {
      const std::u16string_view line = TakeWrappedLine(paragraph, width);
      lines.emplace_back(line.starts_with(u"\x1b[") ? std::u16string() : color).append(line);
      CopyColorEscape(line, color);
    } while (!paragraph.empty());
  }
  return lines;
}
