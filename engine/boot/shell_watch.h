// A shell expects a clean text screen, but a boot option starts with the logo still up. This notices one starting.
#pragma once

#include "platform/uefi/types.h"

void WatchForShell();
void StopWatchingForShell();
void OnShellStarted(EFI_EVENT event, void* context);
