// The services of the driver dispatcher, found in the system table's configuration list.
#pragma once

#include "platform/uefi/services.h"

struct EFI_DXE_SERVICES {
  static constexpr EFI_GUID kGuid = Guid("05AD34BA-6F02-4214-952E-4DA0398E2BB9");

  EFI_TABLE_HEADER Hdr;
  void* MemoryAndIoSpaceServices[13];
  EFI_STATUS (*Dispatch)();
  void* Schedule;
  void* Trust;
  EFI_STATUS (*ProcessFirmwareVolume)(const void* Volume, size_t Size, EFI_HANDLE* Handle);
};
static_assert(offsetof(EFI_DXE_SERVICES, Dispatch) == 128);
