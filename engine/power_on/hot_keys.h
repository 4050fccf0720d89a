// The keys that act while the power-on screen is up. They only leave requests, which ProcessPostAndBoot carries out.
#pragma once

#include "engine/power_on/boot_flow.h"
#include "platform/uefi/key_code_input.h"

// A key timer that a board may start; it is cancelled before setup and before booting.
extern EFI_EVENT gBootKeyTimer;

// A board's own hot key: returns true and what to run for it.
using BoardKeyHandler = bool (*)(char16_t character, uint16_t scan_code, uint32_t shift_state,
                                 BootFlowCallback* callback);
// Asked in order, up to the first null entry.
extern BoardKeyHandler gBoardKeyHandlers[4];

// The standard handler of HOOK_CHECK_POST_KEYS.
EFI_STATUS PollPostHotKeys(void* context, size_t value);
bool RunBoardKeyHandlers(const KEY_RECORD* key);
void CancelPostKeyTimer();
