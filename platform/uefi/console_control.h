// The board's switch between the text console and graphics, and its lock on the keyboard.
#pragma once

#include "platform/uefi/types.h"

enum EFI_CONSOLE_CONTROL_SCREEN_MODE : uint32_t { EfiConsoleControlScreenText, EfiConsoleControlScreenGraphics };

struct EFI_CONSOLE_CONTROL_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("F42F7782-012E-4C12-9956-49F94304F721");
  using This = EFI_CONSOLE_CONTROL_PROTOCOL*;

  EFI_STATUS (*GetMode)(This, EFI_CONSOLE_CONTROL_SCREEN_MODE* Mode, bool* GraphicsExists, bool* StdInLocked);
  EFI_STATUS (*SetMode)(This, EFI_CONSOLE_CONTROL_SCREEN_MODE Mode);
  EFI_STATUS (*LockStdIn)(This, const char16_t* Password);
};
