// The key vocabulary of every setup interface: a key or a pointer event becomes one action. Interfaces go through
// HookMapKeyToAction and HookMapPointerToAction; the functions here are those hooks' standard handlers.
#pragma once

#include "platform/uefi/key_code_input.h"
#include "platform/uefi/types.h"

enum KEY_ACTION : uint32_t {
  KEY_ACTION_NONE = 0,
  KEY_ACTION_LEFT = 1,
  KEY_ACTION_RIGHT = 2,
  KEY_ACTION_UP = 3,
  KEY_ACTION_DOWN = 4,
  KEY_ACTION_PAGE_UP = 5,
  KEY_ACTION_PAGE_DOWN = 6,
  KEY_ACTION_TAB = 7,
  KEY_ACTION_SHIFT_TAB = 8,
  KEY_ACTION_SELECT = 9,
  KEY_ACTION_PLUS = 10,
  KEY_ACTION_MINUS = 11,
  KEY_ACTION_BACKSPACE = 12,
  KEY_ACTION_ESCAPE = 13,
  KEY_ACTION_ALPHA = 14,
  KEY_ACTION_NUMERIC = 15,
  KEY_ACTION_HELP_UP = 16,    // "k"
  KEY_ACTION_HELP_DOWN = 17,  // "m"
  KEY_ACTION_HOME = 18,
  KEY_ACTION_END = 19,
  KEY_ACTION_POINTER_CLICK = 20,
  KEY_ACTION_POINTER_DOWN = 21,
  KEY_ACTION_POINTER_UP = 22,
  KEY_ACTION_SPACE = 24,
};

enum class PointerEventType : uint32_t {
  RightClick = 1,
  LeftClick = 2,
  LeftDoubleClick = 4,
  LeftDown = 6,
  LeftUp = 9,
};

// A pointer event in text cells.
struct POINTER_EVENT {
  uint32_t Row;
  uint32_t Column;
  PointerEventType Type;
};

KEY_ACTION MapKeyToAction(const KEY_RECORD* key);
KEY_ACTION MapPointerToAction(const POINTER_EVENT* event);

// A pattern that names both the left and the right key of a modifier accepts either.
bool KeyShiftStateMatches(uint32_t actual, uint32_t pattern);
bool KeyMatches(const KEY_RECORD& key, uint16_t scan_code, char16_t character, uint32_t shift_pattern = 0);
