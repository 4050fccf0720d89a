// Watches the console protocols arrive, and starts the power-on screen once all that it needs are there.
#pragma once

#include "platform/uefi/types.h"

EFI_STATUS RegisterConsoleNotifications();
// Acts on the consoles that were there before the registration.
void SignalConsoleNotifications();
void CloseConsoleNotifications();
