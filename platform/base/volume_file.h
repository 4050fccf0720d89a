// Sections of the files in the firmware's volumes.
#pragma once

#include "platform/base/pool.h"
#include "platform/uefi/firmware_volume.h"

// The section's contents without its common header; false when there is no such section.
Buffer ReadVolumeSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file, uint8_t type,
                         size_t instance = 0);

// The same, from the first volume that has it.
Buffer FindVolumeSection(const EFI_GUID& file, uint8_t type = EFI_SECTION_RAW, size_t instance = 0);
