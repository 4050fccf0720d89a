#include "engine/key_actions.h"

#include "platform/base/strings.h"

namespace {

constexpr uint32_t kEitherShift = EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED;

constexpr uint32_t kModifierPairs[] = {
    kEitherShift,
    EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED,
    EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED,
    EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED,
};

struct KEY_ACTION_ENTRY {
  KEY_ACTION action;
  char16_t character;
  uint16_t scan_code = SCAN_NULL;
  uint32_t shift_state = 0;
};

constexpr KEY_ACTION_ENTRY kKeyActions[] = {
    {KEY_ACTION_SELECT, CHAR_CARRIAGE_RETURN},
    {KEY_ACTION_TAB, CHAR_TAB},
    {KEY_ACTION_SHIFT_TAB, CHAR_TAB, SCAN_NULL, EFI_SHIFT_STATE_VALID | kEitherShift},
    {KEY_ACTION_BACKSPACE, CHAR_BACKSPACE},
    {KEY_ACTION_MINUS, u'-'},
    {KEY_ACTION_SPACE, u' '},
    {KEY_ACTION_PLUS, u'+'},
    {KEY_ACTION_LEFT, 0, SCAN_LEFT},
    {KEY_ACTION_RIGHT, 0, SCAN_RIGHT},
    {KEY_ACTION_UP, 0, SCAN_UP},
    {KEY_ACTION_DOWN, 0, SCAN_DOWN},
    {KEY_ACTION_ESCAPE, 0, SCAN_ESC},
    {KEY_ACTION_PAGE_UP, 0, SCAN_PAGE_UP},
    {KEY_ACTION_PAGE_DOWN, 0, SCAN_PAGE_DOWN},
    {KEY_ACTION_HELP_UP, u'k'},
    {KEY_ACTION_HELP_DOWN, u'm'},
    {KEY_ACTION_HOME, 0, SCAN_HOME},
    {KEY_ACTION_END, 0, SCAN_END},
};

}  // namespace

KEY_ACTION MapKeyToAction(const KEY_RECORD* key) {
  for (const KEY_ACTION_ENTRY& row : kKeyActions) {
    if (KeyMatches(*key, row.scan_code, row.character, row.shift_state)) return row.action;
  }
  if (IsLetter(key->UnicodeChar)) return KEY_ACTION_ALPHA;
  return IsDigit(key->UnicodeChar) ? KEY_ACTION_NUMERIC : KEY_ACTION_NONE;
}

KEY_ACTION MapPointerToAction(const POINTER_EVENT* event) {
  if (!event) return KEY_ACTION_NONE;
  switch (event->Type) {
    case PointerEventType::RightClick:
      return KEY_ACTION_ESCAPE;
    case PointerEventType::LeftClick:
      return KEY_ACTION_POINTER_CLICK;
    case PointerEventType::LeftDoubleClick:
      return KEY_ACTION_SELECT;
    case PointerEventType::LeftDown:
      return KEY_ACTION_POINTER_DOWN;
    case PointerEventType::LeftUp:
      return KEY_ACTION_POINTER_UP;
  }
  return KEY_ACTION_NONE;
}

bool KeyShiftStateMatches(uint32_t actual, uint32_t pattern) {
  for (const uint32_t pair : kModifierPairs) {
    if ((pattern & pair) == pair && (actual & pair)) actual |= pair;
  }
  return (actual | EFI_SHIFT_STATE_VALID) == (pattern | EFI_SHIFT_STATE_VALID);
}

bool KeyMatches(const KEY_RECORD& key, uint16_t scan_code, char16_t character, uint32_t shift_pattern) {
  return key.ScanCode == scan_code && key.UnicodeChar == character &&
         KeyShiftStateMatches(key.ShiftState, shift_pattern);
}
