// The text console with a screen that tests can read, and the console-control protocol.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/uefi/console.h"
#include "platform/uefi/console_control.h"

namespace fake {

struct TextPosition {
  size_t column = 0;
  size_t row = 0;
  bool operator==(const TextPosition&) const = default;
};

class Console {
 public:
  struct Mode {
    size_t columns;
    size_t rows;
  };
  struct Cell {
    char16_t character = u' ';  // 0 in the second cell of a wide glyph
    uint8_t attribute = EFI_LIGHTGRAY;
  };
  struct Write {
    TextPosition at;
    std::u16string text;
    bool operator==(const Write&) const = default;
  };

  // Installs text output and sets the system table's ConOut. The console starts in its last mode.
  void Connect(std::vector<Mode> modes = {{80, 25}, {80, 50}, {100, 31}});
  void ConnectControl();
  void SetModes(std::vector<Mode> modes);

  size_t Columns() const { return modes_[state_.Mode].columns; }
  size_t Rows() const { return modes_[state_.Mode].rows; }
  const Cell& At(TextPosition position) const { return cells_.at(position.row * Columns() + position.column); }
  // In UTF-8, without trailing blanks.
  std::string Row(size_t row) const;
  std::string Text() const;
  std::optional<TextPosition> Find(std::u16string_view text) const;
  bool Shows(std::u16string_view text) const { return Find(text).has_value(); }
  // Of the text's first character; a fault when the text is not on the screen.
  uint8_t AttributeOf(std::u16string_view text) const;
  TextPosition Cursor() const { return {size_t(state_.CursorColumn), size_t(state_.CursorRow)}; }
  bool CursorVisible() const { return state_.CursorVisible; }

  // Every OutputString, and how often the other members were called.
  std::vector<Write> writes;
  size_t attribute_calls = 0;
  size_t position_calls = 0;
  size_t clears = 0;

  EFI_CONSOLE_CONTROL_SCREEN_MODE screen_mode = EfiConsoleControlScreenText;
  bool input_locked = false;

 private:
  EFI_STATUS SetMode(size_t mode);
  EFI_STATUS Clear();
  EFI_STATUS MoveCursor(size_t column, size_t row);
  void Put(char16_t character);
  void NextRow();
  std::u16string Characters(size_t row) const;

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL output_{};
  EFI_SIMPLE_TEXT_OUTPUT_MODE state_{};
  EFI_CONSOLE_CONTROL_PROTOCOL control_{};
  std::vector<Mode> modes_ = {{0, 0}};
  std::vector<Cell> cells_;
};

}  // namespace fake
