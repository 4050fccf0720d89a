// The text consoles and the pointer devices.
#pragma once

#include "platform/uefi/types.h"

inline constexpr uint16_t SCAN_NULL = 0x00;
inline constexpr uint16_t SCAN_UP = 0x01;
inline constexpr uint16_t SCAN_DOWN = 0x02;
inline constexpr uint16_t SCAN_RIGHT = 0x03;
inline constexpr uint16_t SCAN_LEFT = 0x04;
inline constexpr uint16_t SCAN_HOME = 0x05;
inline constexpr uint16_t SCAN_END = 0x06;
inline constexpr uint16_t SCAN_INSERT = 0x07;
inline constexpr uint16_t SCAN_DELETE = 0x08;
inline constexpr uint16_t SCAN_PAGE_UP = 0x09;
inline constexpr uint16_t SCAN_PAGE_DOWN = 0x0A;
inline constexpr uint16_t SCAN_F1 = 0x0B;
inline constexpr uint16_t SCAN_F2 = 0x0C;
inline constexpr uint16_t SCAN_F3 = 0x0D;
inline constexpr uint16_t SCAN_F4 = 0x0E;
inline constexpr uint16_t SCAN_F5 = 0x0F;
inline constexpr uint16_t SCAN_F6 = 0x10;
inline constexpr uint16_t SCAN_F7 = 0x11;
inline constexpr uint16_t SCAN_F8 = 0x12;
inline constexpr uint16_t SCAN_F9 = 0x13;
inline constexpr uint16_t SCAN_F10 = 0x14;
inline constexpr uint16_t SCAN_F11 = 0x15;
inline constexpr uint16_t SCAN_F12 = 0x16;
inline constexpr uint16_t SCAN_ESC = 0x17;

inline constexpr char16_t CHAR_BACKSPACE = 0x08;
inline constexpr char16_t CHAR_TAB = 0x09;
inline constexpr char16_t CHAR_LINEFEED = 0x0A;
inline constexpr char16_t CHAR_CARRIAGE_RETURN = 0x0D;

inline constexpr uint32_t EFI_SHIFT_STATE_VALID = 0x80000000;
inline constexpr uint32_t EFI_RIGHT_SHIFT_PRESSED = 0x01;
inline constexpr uint32_t EFI_LEFT_SHIFT_PRESSED = 0x02;
inline constexpr uint32_t EFI_RIGHT_CONTROL_PRESSED = 0x04;
inline constexpr uint32_t EFI_LEFT_CONTROL_PRESSED = 0x08;
inline constexpr uint32_t EFI_RIGHT_ALT_PRESSED = 0x10;
inline constexpr uint32_t EFI_LEFT_ALT_PRESSED = 0x20;
inline constexpr uint32_t EFI_RIGHT_LOGO_PRESSED = 0x40;
inline constexpr uint32_t EFI_LEFT_LOGO_PRESSED = 0x80;

inline constexpr uint8_t EFI_TOGGLE_STATE_VALID = 0x80;
inline constexpr uint8_t EFI_KEY_STATE_EXPOSED = 0x40;
inline constexpr uint8_t EFI_CAPS_LOCK_ACTIVE = 0x04;

inline constexpr uint8_t EFI_BLACK = 0x00;
inline constexpr uint8_t EFI_BLUE = 0x01;
inline constexpr uint8_t EFI_GREEN = 0x02;
inline constexpr uint8_t EFI_CYAN = 0x03;
inline constexpr uint8_t EFI_RED = 0x04;
inline constexpr uint8_t EFI_MAGENTA = 0x05;
inline constexpr uint8_t EFI_BROWN = 0x06;
inline constexpr uint8_t EFI_LIGHTGRAY = 0x07;
inline constexpr uint8_t EFI_DARKGRAY = 0x08;
inline constexpr uint8_t EFI_LIGHTBLUE = 0x09;
inline constexpr uint8_t EFI_LIGHTGREEN = 0x0A;
inline constexpr uint8_t EFI_LIGHTCYAN = 0x0B;
inline constexpr uint8_t EFI_LIGHTRED = 0x0C;
inline constexpr uint8_t EFI_LIGHTMAGENTA = 0x0D;
inline constexpr uint8_t EFI_YELLOW = 0x0E;
inline constexpr uint8_t EFI_WHITE = 0x0F;
inline constexpr uint8_t EFI_BACKGROUND_BLACK = 0x00;
inline constexpr uint8_t EFI_BACKGROUND_BLUE = 0x10;
inline constexpr uint8_t EFI_BACKGROUND_GREEN = 0x20;
inline constexpr uint8_t EFI_BACKGROUND_CYAN = 0x30;
inline constexpr uint8_t EFI_BACKGROUND_RED = 0x40;
inline constexpr uint8_t EFI_BACKGROUND_MAGENTA = 0x50;
inline constexpr uint8_t EFI_BACKGROUND_BROWN = 0x60;
inline constexpr uint8_t EFI_BACKGROUND_LIGHTGRAY = 0x70;

struct EFI_INPUT_KEY {
  uint16_t ScanCode;
  char16_t UnicodeChar;
};

struct EFI_KEY_STATE {
  uint32_t KeyShiftState;
  uint8_t KeyToggleState;
};

struct EFI_KEY_DATA {
  EFI_INPUT_KEY Key;
  EFI_KEY_STATE KeyState;
};
static_assert(sizeof(EFI_KEY_DATA) == 12);

struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("387477C1-69C7-11D2-8E39-00A0C969723B");
  using This = EFI_SIMPLE_TEXT_INPUT_PROTOCOL*;

  EFI_STATUS (*Reset)(This, bool ExtendedVerification);
  EFI_STATUS (*ReadKeyStroke)(This, EFI_INPUT_KEY* Key);
  EFI_EVENT WaitForKey;
};

struct EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("DD9E7534-7762-4698-8C14-F58517A625AA");
  using This = EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*;

  EFI_STATUS (*Reset)(This, bool ExtendedVerification);
  EFI_STATUS (*ReadKeyStrokeEx)(This, EFI_KEY_DATA* Key);
  EFI_EVENT WaitForKeyEx;
  EFI_STATUS (*SetState)(This, uint8_t* ToggleState);
  EFI_STATUS (*RegisterKeyNotify)(This, EFI_KEY_DATA* Key, EFI_STATUS (*Notify)(EFI_KEY_DATA*), void** Handle);
  EFI_STATUS (*UnregisterKeyNotify)(This, void* Handle);
};

struct EFI_SIMPLE_TEXT_OUTPUT_MODE {
  int32_t MaxMode;
  int32_t Mode;
  int32_t Attribute;
  int32_t CursorColumn;
  int32_t CursorRow;
  bool CursorVisible;
};

struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("387477C2-69C7-11D2-8E39-00A0C969723B");
  using This = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL*;

  EFI_STATUS (*Reset)(This, bool ExtendedVerification);
  EFI_STATUS (*OutputString)(This, const char16_t* String);
  EFI_STATUS (*TestString)(This, const char16_t* String);
  EFI_STATUS (*QueryMode)(This, size_t ModeNumber, size_t* Columns, size_t* Rows);
  EFI_STATUS (*SetMode)(This, size_t ModeNumber);
  EFI_STATUS (*SetAttribute)(This, size_t Attribute);
  EFI_STATUS (*ClearScreen)(This);
  EFI_STATUS (*SetCursorPosition)(This, size_t Column, size_t Row);
  EFI_STATUS (*EnableCursor)(This, bool Visible);
  EFI_SIMPLE_TEXT_OUTPUT_MODE* Mode;
};

struct EFI_SIMPLE_POINTER_STATE {
  int32_t RelativeMovementX;
  int32_t RelativeMovementY;
  int32_t RelativeMovementZ;
  bool LeftButton;
  bool RightButton;
};

struct EFI_SIMPLE_POINTER_MODE {
  uint64_t ResolutionX;
  uint64_t ResolutionY;
  uint64_t ResolutionZ;
  bool LeftButton;
  bool RightButton;
};

struct EFI_SIMPLE_POINTER_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("31878C87-0B75-11D5-9A4F-0090273FC14D");
  using This = EFI_SIMPLE_POINTER_PROTOCOL*;

  EFI_STATUS (*Reset)(This, bool ExtendedVerification);
  EFI_STATUS (*GetState)(This, EFI_SIMPLE_POINTER_STATE* State);
  EFI_EVENT WaitForInput;
  EFI_SIMPLE_POINTER_MODE* Mode;
};
