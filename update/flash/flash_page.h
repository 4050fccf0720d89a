// The flash utility's screen, as the checks, the flashing and the internet update use it.
#pragma once

#include "update/flash/flash_module.h"

// Focused on the drive list, when there is one.
void ShowFlashPageAtDrives();
void ShowFlashFileInfo(const FlashImageInfo& info);
// The path line names the image that is about to be written, until the page is at rest again.
void ShowFlashedName(const FlashImageInfo& info);
// While the Internet button says online, it turns to offline by itself once the link ends.
void ShowInternetState(bool online);

// The progress display takes the help's place. Both paint at once and take no input.
void ShowFlashProgressPage();
void ShowFlashProgress(uint32_t done, uint32_t total);
void HideFlashProgress();
