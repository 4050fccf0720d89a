// The ACPI table that tells the operating system where the logo is, so that it can keep it on the screen.
#pragma once

#include "engine/power_on/video.h"
#include "platform/base/pool.h"
#include "platform/uefi/acpi.h"

// The installed table, which owns the BMP that it points to, and its key. The override protocol gets both addresses.
extern EFI_ACPI_BGRT* gBgrtTable;
extern size_t gBgrtTableKey;

// Reads a part of the screen back as a 24-bit BMP file. Empty on failure.
Buffer CaptureRecordedRegionBmp(const ScreenRect& region);

void InstallBgrtTable(Buffer bmp, size_t x, size_t y);
// Call whenever the logo leaves the screen: the table then says that it is no longer displayed.
void ReinstallBgrtTable();
void RemoveBgrtTable();
