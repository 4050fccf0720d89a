// Pictures, fonts and other data that the board keeps in its firmware volumes.
#pragma once

#include "platform/base/volume_file.h"

// Reads the raw section of the file from the first firmware volume that has it.
inline EFI_STATUS ReadFvFileByGuid(const EFI_GUID& file_name, Buffer* contents) {
  *contents = FindVolumeSection(file_name, EFI_SECTION_RAW);
  return *contents ? EFI_SUCCESS : EFI_NOT_FOUND;
}
