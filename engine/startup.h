// What runs when the firmware loads the driver, when the consoles arrive, and when a run of setup ends.
#pragma once

#include "platform/uefi/types.h"

// On failure nothing stays installed or registered, so the image can be unloaded.
EFI_STATUS EngineDriverEntry(EFI_HANDLE image);

// Closes the forms, drops the current values and the parsed tables, and clears the console. Returns `status`.
EFI_STATUS EngineExitCleanup(EFI_STATUS status);

// A HOOK_DRIVER_ENTRY handler.
EFI_STATUS InstallPostHotKeyProtocol();

// Shows the power-on screen and starts watching the hot keys. Only the first call does anything.
void StartPostScreen();

// Sets gGraphicsOutput from the instances that exist now.
void RefreshGraphicsOutput();
