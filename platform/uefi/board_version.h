// The board's version records.
#pragma once

#include "platform/uefi/types.h"

struct BOARD_VERSION_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("17843A87-5EBE-4AD4-BE5E-E9EEEA706525");
  // The setup program's version and year, in the shape "2.17.1246.2019".
  static constexpr uint32_t kSetupVersion = 18;

  // The text stays the board's.
  EFI_STATUS (*GetRecord)(uint32_t Kind, const char** Record);
};
