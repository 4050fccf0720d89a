// What a display says about itself, on the handle of its Graphics Output.
#pragma once

#include "platform/uefi/types.h"

struct EFI_EDID_DISCOVERED_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("1C0C34F6-D380-41FA-A049-8AD06C1A66AA");

  uint32_t SizeOfEdid;  // may be 0, with a null block
  const uint8_t* Edid;
};
