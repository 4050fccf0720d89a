// The board's side of the consoles.
#pragma once

#include "platform/uefi/key_code_input.h"

namespace refboard {

// Writes status codes and debug texts to QEMU's debug port.
void InstallDebugLog();

// Its arrival starts the power-on screen, which may ask for a password: the keyboard must work by then.
void InstallConsoleControl();

void InstallKeyCodeInput();

// Delivers a key as if it had been typed.
void InjectKey(const KEYCODE_KEY_DATA& key);

}  // namespace refboard
