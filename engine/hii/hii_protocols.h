// The firmware's HII protocols, as last located.
#pragma once

#include "platform/uefi/hii.h"
#include "platform/uefi/types.h"

inline EFI_HII_FONT_PROTOCOL* gHiiFont = nullptr;
inline EFI_HII_DATABASE_PROTOCOL* gHiiDatabase = nullptr;
inline EFI_HII_STRING_PROTOCOL* gHiiString = nullptr;
inline EFI_HII_CONFIG_ROUTING_PROTOCOL* gHiiConfigRouting = nullptr;

// EFI_NOT_FOUND when any is missing.
EFI_STATUS LocateHiiProtocols();
