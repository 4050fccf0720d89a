// Keys for the text interface: from the board's key-code protocol or, where that is missing, from extended text input.
// Both functions also work above application priority, where the power-on password prompt runs.
#pragma once

#include "platform/uefi/key_code_input.h"

// EFI_NOT_READY when no key comes within `timeout` (in 100 ns). Keys queued behind the first are thrown away.
EFI_STATUS ReadKeyWithTimeout(KEY_RECORD& key, uint64_t timeout);

// Waits for as long as it takes, and loses no key.
KEY_RECORD ReadNextKey();

void ResetConsoleInput();
