#include "platform/uefi/console_control.h"

#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "refboard/console/console.h"

namespace refboard {
namespace {

EFI_CONSOLE_CONTROL_SCREEN_MODE gMode = EfiConsoleControlScreenText;
bool gLocked;

EFI_STATUS GetMode(EFI_CONSOLE_CONTROL_PROTOCOL*, EFI_CONSOLE_CONTROL_SCREEN_MODE* mode, bool* graphics, bool* locked) {
  if (mode) *mode = gMode;
  if (graphics) *graphics = true;
  if (locked) *locked = gLocked;
  return EFI_SUCCESS;
}

EFI_STATUS SetMode(EFI_CONSOLE_CONTROL_PROTOCOL*, EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
  gMode = mode;
  if (mode == EfiConsoleControlScreenGraphics && gST->ConOut) gST->ConOut->EnableCursor(gST->ConOut, false);
  return EFI_SUCCESS;
}

// The protocol has no unlock, and a failed flash ends in a box that must be answered, so the keys keep coming.
EFI_STATUS LockStdIn(EFI_CONSOLE_CONTROL_PROTOCOL*, const char16_t*) {
  gLocked = true;
  DebugPrint("board: console input locked\n");
  return EFI_SUCCESS;
}

EFI_CONSOLE_CONTROL_PROTOCOL gConsoleControl{GetMode, SetMode, LockStdIn};

}  // namespace

void InstallConsoleControl() { InstallOnNewHandle(&gConsoleControl); }

}  // namespace refboard
