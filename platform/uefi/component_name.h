// The names by which a driver calls itself and its controllers. The texts stay the driver's.
#pragma once

#include "platform/uefi/types.h"

// The first version has the same members, but three-letter language codes.
inline constexpr EFI_GUID kComponentName1Guid = Guid("107A772C-D5E1-11D4-9A46-0090273FC14D");

struct EFI_COMPONENT_NAME2_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("6A7A5CFF-E8D9-4F70-BADA-75AB3025CE14");
  using This = EFI_COMPONENT_NAME2_PROTOCOL*;

  EFI_STATUS (*GetDriverName)(This, const char* Language, const char16_t** Name);
  EFI_STATUS(*GetControllerName)
  (This, EFI_HANDLE Controller, EFI_HANDLE Child, const char* Language, const char16_t** Name);
  const char* SupportedLanguages;  // separated by ';'
};
