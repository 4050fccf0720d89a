// The two pictures of the text screen: the one that drawing changes, and the one that the console shows.
#pragma once

#include <array>
#include <memory>

#include "engine/text_ui.h"

// A cell's index is row * gScreenColumns + column. A wide glyph fills two cells and is stored in the first.
struct TextScreenBuffer {
  using Signature = std::array<char, 4>;
  static constexpr Signature kLive = {'S', 'A', 'C', 'T'};
  static constexpr Signature kSaved = {'S', 'S', 'A', 'V'};
  static constexpr size_t kCells = kMaxScreenColumns * kMaxScreenRows;

  void Fill(char16_t character, uint8_t attribute) {
    characters.fill(character);
    attributes.fill(attribute);
  }

  Signature signature;
  std::array<uint8_t, kCells> attributes;
  std::array<char16_t, kCells> characters;
};
static_assert(sizeof(TextScreenBuffer) == 9304);

// Both exist from InitScreenBuffers on.
TextScreenBuffer& CurrentScreen();
TextScreenBuffer& FlushedScreen();

inline size_t CellAt(size_t column, size_t row) { return row * gScreenColumns + column; }
inline size_t ScreenCells() { return gScreenRows * gScreenColumns; }

// Positions and widths are unsigned; where one does not fit, it stops at 0.
constexpr size_t Minus(size_t value, size_t amount) { return value > amount ? value - amount : 0; }

// The rows that the next flush looks at.
inline constexpr size_t kNoDirtyRow = 0xFFFF;
inline size_t gScreenDirtyTop = kNoDirtyRow;
inline size_t gScreenDirtyBottom = kNoDirtyRow;

// Owns what SaveTextScreen gave, and shows it again when it lets go.
struct ScreenRestorer {
  void operator()(TextScreenBuffer* saved) const { RestoreTextScreen(saved); }
};
using SavedScreen = std::unique_ptr<TextScreenBuffer, ScreenRestorer>;

// Puts a copy's cells back into the buffer, without a flush.
void CopyIntoScreenBuffer(const TextScreenBuffer& copy);
