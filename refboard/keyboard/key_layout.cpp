/*
 * Computes the rectangle, label and key codes of each on-screen key from a table of runs. A run is
 * placed from left to right on a grid of columns and rows, and the extent of the whole keyboard
 * grows with the keys. The result holds copies and keeps no state here.
 */
#include "refboard/keyboard/key_layout.h"

#include <span>
#include <string_view>

#include "platform/uefi/console.h"

namespace refboard {
namespace {

constexpr int32_t kColumnWidth = 20;
constexpr int32_t kRowHeight = 32;
constexpr int32_t kGap = 4;

// Either one key with a name, or a key of two columns for each character.
struct KeyRun {
  int32_t row;
  std::u16string_view text;
  // Where present, it must be as long as text, so that a key keeps its index when shift changes.
  // If empty, text serves for both states.
  std::u16string_view shifted_text = {};
  int32_t named_columns = 0;
  char16_t character = 0;
  uint16_t scan_code = 0;
};

constexpr KeyRun Named(int32_t row, std::u16string_view name, int32_t columns, char16_t character, uint16_t scan = 0) {
  return {row, name, name, columns, character, scan};
}

// Runs must be sorted by row, since a change of row restarts the columns. Here each row fills 30
// columns, which makes the keyboard 604 wide and 132 high.
constexpr KeyRun kFullKeys[] = {
    {0, u"`1234567890-=", u"~!@#$%^&*()_+"},
    Named(0, u"Back", 4, CHAR_BACKSPACE),
    Named(1, u"Tab", 4, CHAR_TAB),
    {1, u"qwertyuiop[]\\", u"QWERTYUIOP{}|"},
    Named(2, u"Esc", 4, 0, SCAN_ESC),
    {2, u"asdfghjkl;'", u"ASDFGHJKL:\""},
    Named(2, u"Enter", 4, CHAR_CARRIAGE_RETURN),
    Named(3, u"Shift", 4, 0),
    {3, u"zxcvbnm,./", u"ZXCVBNM<>?"},
    Named(3, u"Space", 6, u' '),
};

constexpr KeyRun kNumberKeys[] = {
    {0, u"789"}, Named(0, u"Back", 4, CHAR_BACKSPACE),  //
    {1, u"456"}, Named(1, u"Tab", 4, CHAR_TAB),         //
    {2, u"123"}, Named(2, u"Esc", 4, 0, SCAN_ESC),      //
    {3, u"-0+"}, Named(3, u"Enter", 4, CHAR_CARRIAGE_RETURN),
};

}  // namespace

KeyLayout MakeKeyLayout(OskMode mode, bool shifted) {
  KeyLayout layout;
  int32_t row = 0;
  int32_t column = 0;
  const auto add = [&](int32_t columns, std::u16string_view label, char16_t character, uint16_t scan_code) {
    // The gap is taken off the key's size, not added to its pitch. "q" follows the four columns of
    // Tab, so it starts at 4 + 4 * 20 = 84 and is 2 * 20 - 4 = 36 wide.
    const Rect bounds = Rect::FromSize(kGap + column * kColumnWidth, kGap + row * kRowHeight,
                                       columns * kColumnWidth - kGap, kRowHeight - kGap);
    layout.keys.push_back({bounds, std::u16string(label), character, scan_code});
    layout.width = std::max(layout.width, bounds.right + kGap);
    // The last key sets the height, which is another reason for the order of the rows.
    layout.height = bounds.bottom + kGap;
    column += columns;
  };

  using Runs = std::span<const KeyRun>;
  for (const KeyRun& run : mode == OskMode::Numeric ? Runs(kNumberKeys) : Runs(kFullKeys)) {
    if (run.row != row) column = 0;
    row = run.row;
    if (run.named_columns != 0) {
      add(run.named_columns, run.text, run.character, run.scan_code);
      continue;
    }
    for (const char16_t& character : shifted && !run.shifted_text.empty() ? run.shifted_text : run.text) {
      // The view points into the run's literal; add copies it into the label.
      add(2, {&character, 1}, character, 0);
    }
  }
  return layout;
}

}  // namespace refboard
