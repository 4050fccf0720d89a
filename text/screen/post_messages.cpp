#include "text/screen/post_messages.h"

#include <algorithm>

#include "text/screen/screen_buffer.h"
#include "text/screen/text_metrics.h"

PostMessageArea gPostMessageArea;
uint8_t gPostTextAttribute = kKeepAttribute;

namespace {

size_t BottomRow() { return std::min(gPostMessageArea.bottom, gScreenRows - 1); }
size_t RightLimit() { return std::min(gPostMessageArea.right, gScreenColumns); }

// The two stretches may overlap only if `to` lies before `from`.
void CopyCells(size_t from, size_t to, size_t count) {
  TextScreenBuffer& screen = CurrentScreen();
  std::copy_n(screen.attributes.begin() + from, count, screen.attributes.begin() + to);
  std::copy_n(screen.characters.begin() + from, count, screen.characters.begin() + to);
}

void BlankCharacters(size_t first, size_t count) {
  std::fill_n(CurrentScreen().characters.begin() + first, count, u' ');
}

void ScrollToBottomRow() {
  ScrollPostMessageArea();
  gPostMessageArea.row = BottomRow();
}

void StartNextRow() {
  gPostMessageArea.column = 0;
  if (gPostMessageArea.row++ == BottomRow()) ScrollToBottomRow();
}

// Goes on in the next row where the line passes the limit.
void WriteLine(std::u16string_view line, size_t limit) {
  PostMessageArea& area = gPostMessageArea;
  for (;; StartNextRow()) {
    const size_t fitting = StrFitWidth(line, Minus(limit, area.column));
    const std::u16string_view piece = line.substr(0, std::max<size_t>(fitting, area.column == 0));
    DrawString(area.column, area.row, piece, gPostTextAttribute);
    area.column += TextColumns(piece);
    line.remove_prefix(piece.size());
    if (line.empty()) return;
  }
}

void WriteLines(std::u16string_view text, size_t limit) {
  while (!text.empty()) {
    const std::u16string_view before = text;
    const std::u16string_view line = TakeLine(text);
    const std::u16string_view line_end = before.substr(line.size(), before.size() - line.size() - text.size());
    WriteLine(line, limit);
    if (line_end == u"\r") gPostMessageArea.column = 0;
    if (line_end.ends_with(u'\n')) StartNextRow();
  }
}

void MoveMessagesBelow(size_t reserved_rows) {
  PostMessageArea& area = gPostMessageArea;
  const size_t end = std::min(area.row, gScreenRows);
  const size_t kept = std::min(Minus(end, area.top), gScreenRows - reserved_rows);
  const size_t oldest = end - kept;
  if (oldest < reserved_rows) {
    for (size_t i = kept; i-- > 0;) CopyCells(CellAt(0, oldest + i), CellAt(0, reserved_rows + i), gScreenColumns);
  }
  BlankCharacters(0, CellAt(0, reserved_rows));
  std::fill_n(CurrentScreen().attributes.begin(), CellAt(0, reserved_rows), kLightGreyOnBlack);
  area.top = reserved_rows;
  area.row = std::max(reserved_rows + kept, end);
}

}  // namespace

EFI_STATUS WritePostMessage(std::u16string_view text, bool whole_line) {
  PostMessageArea& area = gPostMessageArea;
  if (whole_line ? area.row > BottomRow() : area.row >= gScreenRows) {
    ScrollToBottomRow();
    area.column = area.left;
  }
  WriteLines(text, whole_line ? RightLimit() : gScreenColumns);
  if (area.active) {
    MarkScreenRowsDirty(area.top, area.row);
    FlushScreenLines();
  }
  if (whole_line) {
    area.column = area.left;
    area.row = std::min(area.row + 1, gScreenRows);
  } else if (area.row > BottomRow()) {
    ScrollToBottomRow();
  }
  return EFI_SUCCESS;
}

void ScrollPostMessageArea() {
  const PostMessageArea& area = gPostMessageArea;
  const size_t width = Minus(RightLimit(), area.left);
  if (area.top >= BottomRow() || width == 0) return;
  for (size_t row = area.top; row < BottomRow(); ++row)
    CopyCells(CellAt(area.left, row + 1), CellAt(area.left, row), width);
  BlankCharacters(CellAt(area.left, BottomRow()), width);
}

void StartPostMessageArea(size_t reserved_rows) {
  PostMessageArea& area = gPostMessageArea;
  if (!area.active) {
    MoveMessagesBelow(std::min(reserved_rows, BottomRow()));
    area.bottom = BottomRow();
    area.right = RightLimit();
    area.active = true;
  }
  if (area.row <= area.top) return;
  MarkScreenRowsDirty(area.top, area.row - 1);
  FlushScreenLines();
}

void RepackScreenColumns(size_t columns) {
  if (columns >= gScreenColumns) return;
  const size_t rows = std::min(gPostMessageArea.row, gScreenRows);
  for (size_t row = 1; row < rows; ++row) CopyCells(CellAt(0, row), row * columns, columns);
  BlankCharacters(rows * columns, rows * (gScreenColumns - columns));
}
