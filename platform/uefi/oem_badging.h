// Further pictures for the power-on screen, supplied by other drivers.
#pragma once

#include "platform/uefi/engine_service.h"

struct EFI_OEM_BADGING_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("170E13C0-BF1B-4218-871D-2ABDC6F887BC");
  using This = EFI_OEM_BADGING_PROTOCOL*;

  // Gives picture `Instance`, counted from 0, for the caller to free, and advances the count. Fails past the last.
  EFI_STATUS(*GetImage)
  (This, uint32_t* Instance, uint32_t* Format, uint8_t** Image, size_t* Size, Placement* Where, size_t* X, size_t* Y);
};
