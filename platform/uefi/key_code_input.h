// The board's extended keyboard protocol on the console input handle. It also names the physical key, and it reports
// a printable character without the shift bits that produced it.
#pragma once

#include "platform/uefi/console.h"

// Physical keys, in the numbering of UEFI keyboard layouts.
inline constexpr uint32_t kEfiKeyCapsLock = 31;
inline constexpr uint32_t kEfiKeyNumLock = 85;
inline constexpr uint32_t kEfiKeyScrollLock = 103;

struct KEYCODE_KEY_DATA {
  uint16_t ScanCode;
  char16_t UnicodeChar;
  uint32_t ShiftState;
  uint8_t ToggleState;
  uint32_t EfiKey;
  uint32_t Reserved;

  // Whether the record only tells that a modifier or lock key changed.
  constexpr bool IsStateOnly() const { return (ToggleState & EFI_KEY_STATE_EXPOSED) && !ScanCode && !UnicodeChar; }
};
static_assert(sizeof(KEYCODE_KEY_DATA) == 20 && offsetof(KEYCODE_KEY_DATA, EfiKey) == 12);

using KEY_RECORD = KEYCODE_KEY_DATA;

struct KEYCODE_INPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("0ADFB62D-FF74-484C-8944-F85C4BEA87A8");
  using This = KEYCODE_INPUT_PROTOCOL*;

  EFI_STATUS (*Reset)(This, bool ExtendedVerification);
  EFI_STATUS (*ReadKey)(This, KEYCODE_KEY_DATA* Key);
  EFI_EVENT WaitForKey;
};
