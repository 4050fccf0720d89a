#include "tests/firmware/console.h"

#include <algorithm>

#include "tests/firmware/firmware.h"

namespace fake {
namespace {

Console& Self() {
  RequireTpl(TPL_NOTIFY, "Console output");
  return Firmware().console;
}

}  // namespace

void Console::Connect(std::vector<Mode> modes) {
  output_.Reset = [](auto*, bool) {
    Self().state_.Attribute = EFI_LIGHTGRAY;
    return Self().SetMode(0);
  };
  output_.OutputString = [](auto*, const char16_t* text) {
    Self().writes.push_back({Self().Cursor(), text});
    while (*text) Self().Put(*text++);
    return EFI_SUCCESS;
  };
  output_.TestString = [](auto...) { return EFI_SUCCESS; };
  output_.QueryMode = [](auto*, size_t mode, size_t* columns, size_t* rows) {
    if (mode >= Self().modes_.size()) return EFI_UNSUPPORTED;
    *columns = Self().modes_[mode].columns;
    *rows = Self().modes_[mode].rows;
    return EFI_SUCCESS;
  };
  output_.SetMode = [](auto*, size_t mode) { return Self().SetMode(mode); };
  output_.SetAttribute = [](auto*, size_t attribute) {
    constexpr size_t kLargestAttribute = 0x7F;
    ++Self().attribute_calls;
    if (attribute > kLargestAttribute) return EFI_UNSUPPORTED;
    Self().state_.Attribute = attribute;
    return EFI_SUCCESS;
  };
  output_.ClearScreen = [](auto*) { return Self().Clear(); };
  output_.SetCursorPosition = [](auto*, size_t column, size_t row) { return Self().MoveCursor(column, row); };
  output_.EnableCursor = [](auto*, bool visible) {
    Self().state_.CursorVisible = visible;
    return EFI_SUCCESS;
  };
  output_.Mode = &state_;
  state_.Attribute = EFI_LIGHTGRAY;
  SetModes(std::move(modes));
  gST->ConOut = gST->StdErr = &output_;
  gST->ConsoleOutHandle = gST->StandardErrorHandle = Firmware().protocols.Install(&output_);
}

void Console::ConnectControl() {
  control_.GetMode = [](auto*, EFI_CONSOLE_CONTROL_SCREEN_MODE* mode, bool* graphics_exists, bool* locked) {
    if (mode) *mode = Self().screen_mode;
    if (graphics_exists) *graphics_exists = Firmware().graphics.Width() != 0;
    if (locked) *locked = Self().input_locked;
    return EFI_SUCCESS;
  };
  control_.SetMode = [](auto*, EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
    Self().screen_mode = mode;
    return EFI_SUCCESS;
  };
  control_.LockStdIn = [](auto*, const char16_t* password) {
    Self().input_locked = password && *password;
    return EFI_SUCCESS;
  };
  Firmware().protocols.Install(&control_);
}

void Console::SetModes(std::vector<Mode> modes) {
  modes_ = std::move(modes);
  state_.MaxMode = modes_.size();
  SetMode(modes_.size() - 1);
  clears = 0;
}

EFI_STATUS Console::SetMode(size_t mode) {
  if (mode >= modes_.size()) return EFI_UNSUPPORTED;
  state_.Mode = mode;
  return Clear();
}

// The console draws on the frame buffer, and clears all of it.
EFI_STATUS Console::Clear() {
  ++clears;
  cells_.assign(Columns() * Rows(), {u' ', uint8_t(state_.Attribute)});
  state_.CursorColumn = state_.CursorRow = 0;
  Firmware().graphics.Clear();
  return EFI_SUCCESS;
}

EFI_STATUS Console::MoveCursor(size_t column, size_t row) {
  ++position_calls;
  if (column >= Columns() || row >= Rows()) return EFI_UNSUPPORTED;
  state_.CursorColumn = column;
  state_.CursorRow = row;
  return EFI_SUCCESS;
}

void Console::NextRow() {
  if (Cursor().row + 1 < Rows()) {
    ++state_.CursorRow;
    return;
  }
  cells_.erase(cells_.begin(), cells_.begin() + Columns());
  cells_.resize(Columns() * Rows(), {u' ', uint8_t(state_.Attribute)});
}

void Console::Put(char16_t character) {
  if (character == CHAR_LINEFEED) return NextRow();
  if (character == CHAR_CARRIAGE_RETURN || character == CHAR_BACKSPACE) {
    state_.CursorColumn = character == CHAR_BACKSPACE ? std::max(state_.CursorColumn - 1, 0) : 0;
    return;
  }
  cells_[Cursor().row * Columns() + Cursor().column] = {character, uint8_t(state_.Attribute)};
  if (size_t(++state_.CursorColumn) == Columns()) {
    state_.CursorColumn = 0;
    NextRow();
  }
  if (Font::IsWide(character)) Put(0);
}

std::u16string Console::Characters(size_t row) const {
  std::u16string characters;
  for (size_t column = 0; column < Columns(); ++column) characters += At({column, row}).character;
  return characters;
}

std::string Console::Row(size_t row) const {
  std::u16string characters = Characters(row);
  std::erase(characters, 0);
  characters.erase(characters.find_last_not_of(u' ') + 1);
  return Utf8(characters);
}

std::string Console::Text() const {
  std::string text;
  for (size_t row = 0; row < Rows(); ++row) text += Row(row) + '\n';
  return text;
}

std::optional<TextPosition> Console::Find(std::u16string_view text) const {
  std::u16string as_cells;
  for (char16_t character : text) as_cells.append(1, character).append(Font::IsWide(character), 0);
  for (size_t row = 0; row < Rows(); ++row) {
    if (const size_t column = Characters(row).find(as_cells); column != std::u16string::npos) return {{column, row}};
  }
  return std::nullopt;
}

uint8_t Console::AttributeOf(std::u16string_view text) const {
  const auto position = Find(text);
  if (!position) Fault("\"" + Utf8(text) + "\" is not on the screen:\n" + Text());
  return At(*position).attribute;
}

}  // namespace fake
