// Events that other drivers watch with RegisterProtocolNotify.
#pragma once

#include "platform/uefi/types.h"

// Installs a null interface under the GUID and removes it again, which runs every watcher.
void SignalProtocolEvent(const EFI_GUID& event);

// Runs every event of the group.
EFI_STATUS SignalEventGroup(const EFI_GUID& group);
