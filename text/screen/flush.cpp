// Sends the changed part of the text screen to the console, which is slow: unchanged rows and long unchanged stretches
// are left out, and the attribute and the cursor are set only when the output needs it.
#include <algorithm>
#include <optional>

#include "platform/base/pool.h"
#include "platform/uefi/console.h"
#include "text/screen/screen_buffer.h"
#include "text/screen/text_metrics.h"

namespace {

// Up to this many cells are cheaper to send again than to step over.
constexpr size_t kShortStretch = 10;

// Cells from `first` up to, and without, `end`.
struct Stretch {
  size_t first;
  size_t end;
};

template <class Cells>
bool SameIn(const Cells& now, const Cells& sent, Stretch stretch) {
  return std::equal(now.begin() + stretch.first, now.begin() + stretch.end, sent.begin() + stretch.first);
}

// Writing the screen's last cell would scroll the console.
size_t EndOfSendableCells(size_t row) { return std::min(CellAt(0, row + 1), ScreenCells() - 1); }

class Flusher {
 public:
  explicit Flusher(std::span<char16_t> line) : line_(line) {}

  void SendRow(size_t row) {
    const Stretch whole{CellAt(0, row), CellAt(0, row + 1)};
    if (SameIn(now_.attributes, sent_.attributes, whole) && SameIn(now_.characters, sent_.characters, whole)) return;
    console_->EnableCursor(console_, false);
    console_->SetCursorPosition(console_, 0, row);
    row_end_ = EndOfSendableCells(row);
    FindCoveredCells(row);
    for (size_t cell = whole.first; cell < row_end_;) cell = SendRun(RunFrom(cell));
  }

 private:
  // The console shows the second half of a wide glyph there, whatever character the cell held.
  void FindCoveredCells(size_t row) {
    for (size_t column = 1; column < gScreenColumns; ++column) {
      was_covered_[column] = !was_covered_[column - 1] && IsWideGlyph(sent_.characters[CellAt(column - 1, row)]);
    }
  }

  size_t NextGlyph(size_t cell) const {
    return std::min(cell + (IsWideGlyph(now_.characters[cell]) ? 2 : 1), row_end_);
  }

  Stretch RunFrom(size_t first) const {
    size_t end = first;
    while (end < row_end_ && now_.attributes[end] == now_.attributes[first]) end = NextGlyph(end);
    return {first, end};
  }

  // Returns the cell at which the row goes on.
  size_t SendRun(Stretch run) {
    if (run.end - run.first <= kShortStretch || !SameIn(now_.attributes, sent_.attributes, run)) return Write(run);
    std::optional<size_t> first_change;
    size_t last_change = 0;
    for (size_t cell = run.first; cell < run.end; cell = NextGlyph(cell)) {
      if (now_.characters[cell] == sent_.characters[cell] && !was_covered_[cell % gScreenColumns]) continue;
      if (!first_change) first_change = cell;
      last_change = cell;
    }
    if (!first_change) return run.end;
    if (*first_change - run.first > kShortStretch) return *first_change;
    return Write(run.end - last_change > kShortStretch ? Stretch{run.first, NextGlyph(last_change)} : run);
  }

  size_t Write(Stretch stretch) {
    size_t length = 0;
    for (size_t cell = stretch.first; cell < stretch.end; cell = NextGlyph(cell)) {
      const bool overhangs = cell + 1 == row_end_ && IsWideGlyph(now_.characters[cell]);
      line_[length++] = overhangs ? u' ' : now_.characters[cell];
    }
    line_[length] = 0;
    if (attribute_ != now_.attributes[stretch.first]) {
      attribute_ = now_.attributes[stretch.first];
      console_->SetAttribute(console_, *attribute_);
    }
    if (cursor_ != stretch.first) {
      console_->SetCursorPosition(console_, stretch.first % gScreenColumns, stretch.first / gScreenColumns);
    }
    console_->OutputString(console_, line_.data());
    cursor_ = stretch.end;
    return stretch.end;
  }

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* const console_ = gST->ConOut;
  const TextScreenBuffer& now_ = CurrentScreen();
  const TextScreenBuffer& sent_ = FlushedScreen();
  std::span<char16_t> line_;
  size_t row_end_ = 0;
  std::array<bool, kMaxScreenColumns> was_covered_{};
  std::optional<uint8_t> attribute_;
  std::optional<size_t> cursor_;
};

// Needs no memory: cell by cell, and without noting what was sent.
void FlushScreenLinesSlow(size_t top, size_t bottom) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
  const TextScreenBuffer& screen = CurrentScreen();
  std::optional<uint8_t> attribute;
  console->SetCursorPosition(console, 0, top);
  for (size_t cell = CellAt(0, top); cell < EndOfSendableCells(bottom); ++cell) {
    if (attribute != screen.attributes[cell]) {
      attribute = screen.attributes[cell];
      console->SetAttribute(console, *attribute);
    }
    const char16_t text[] = {screen.characters[cell], 0};
    console->OutputString(console, text);
  }
}

}  // namespace

void FlushScreenLines() {
  if (!gST->ConOut || gScreenDirtyTop >= gScreenRows) return;
  const size_t top = gScreenDirtyTop;
  const size_t bottom = std::min(gScreenDirtyBottom, gScreenRows - 1);
  Buffer line = Buffer::Allocate((gScreenColumns + 1) * sizeof(char16_t));
  if (!line) return FlushScreenLinesSlow(top, bottom);

  Flusher flusher(line.AsArray<char16_t>());
  for (size_t row = top; row <= bottom; ++row) flusher.SendRow(row);

  const size_t first = CellAt(0, top);
  const size_t count = CellAt(0, bottom + 1) - first;
  std::copy_n(&CurrentScreen().attributes[first], count, &FlushedScreen().attributes[first]);
  std::copy_n(&CurrentScreen().characters[first], count, &FlushedScreen().characters[first]);
  gScreenDirtyTop = gScreenDirtyBottom = kNoDirtyRow;
}
