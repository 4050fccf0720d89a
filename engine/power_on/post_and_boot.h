// The path from the boot manager to the operating system: the wait for hot keys, setup, and the boot attempts.
#pragma once

#include "platform/uefi/types.h"

// Cleared while setup runs, so that other drivers' messages do not land on its screen.
extern bool gPostMessagesAllowed;

// Returns only from a nested call and from BOOT_FLOW_BOOT_ONCE; otherwise it goes between setup and booting for ever.
EFI_STATUS ProcessPostAndBoot();

EFI_STATUS LeaveBootFlow();
// The notify function of the wait's timer; `expired` is a std::atomic<bool>.
void OnBootTimeout(EFI_EVENT event, void* expired);
