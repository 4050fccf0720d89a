// The board's hook handlers around a boot. Each does nothing without the service that it calls.
#pragma once

#include "platform/uefi/types.h"

void EfiBootStartBoardHook();
void EfiBootReturnBoardHook();

// When the board's boot-folder service names a folder, starts the boot manager in it from every fixed disk in turn,
// ahead of the chosen option.
EFI_STATUS StartBootmgfwFromFixedDisk();

// An operating system that boots by UEFI may still look for ACPI and SMBIOS below 1 MB.
EFI_STATUS CopyBootTablesToLegacyRegion();
// A legacy boot brings its own RSDP, and must not find the copy.
void ClearLegacyTableCopyHook();

// After a failed legacy boot, tries once more for each further device of the option's group.
void BootCurrentLegacyHook();
