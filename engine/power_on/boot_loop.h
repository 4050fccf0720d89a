// What follows the power-on wait: setup when it was asked for, then the boot attempts, and again from the start.
#pragma once

#include <optional>

#include "platform/uefi/types.h"

// Setup's result, or nothing when it was not requested or the user password does not allow it.
std::optional<EFI_STATUS> EnterSetupIfRequested();

// Returns only in BOOT_FLOW_BOOT_ONCE, with the result of its one attempt.
EFI_STATUS RunSetupAndBootLoop();
