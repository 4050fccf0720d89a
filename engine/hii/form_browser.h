// The engine as the platform's form browser: other drivers show their forms and reach the cache through it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/uefi/hii.h"

extern EFI_FORM_BROWSER2_PROTOCOL gFormBrowser;

// Uninstalls the instance that another driver installed, before the engine installs its own.
void RemoveForeignFormBrowser();

// How many times drivers have written into the cache through BrowserCallback, so that a caller can tell whether a call
// into a driver did.
inline uint32_t gBrowserDataWrites = 0;

// Not empty only while a SendForm call is being served; the pages are then built from these handles alone.
extern std::vector<EFI_HII_HANDLE> gSendFormHandles;
inline std::optional<EFI_GUID> gSendFormGuid;
