// For a driver that has drawn over the logo: tells the operating system that it is no longer on the screen.
#pragma once

#include "platform/uefi/types.h"

struct BOOT_LOGO_TABLE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("73905351-EB4D-4637-A83B-D1BF6C1C48EB");

  EFI_STATUS (*ReinstallBootLogoTable)();
};
