// Questions that their driver has refreshed by signalling an event group.
#pragma once

#include "engine/control_info.h"

// For a live control with kControlRefreshByEvent.
EFI_STATUS RegisterRefreshEventGroup(const CONTROL_INFO& control);
// Those of one form set, or all.
void CloseRefreshEvents(EFI_HII_HANDLE handle);
void CloseRefreshEvents();

// Refreshes the questions whose group was signalled. True when there was one.
bool ServeRefreshEvents();
