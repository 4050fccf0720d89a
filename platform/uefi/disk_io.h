// Reading a block device at any byte offset.
#pragma once

#include "platform/uefi/types.h"

struct EFI_DISK_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("CE345171-BA0B-11D2-8E4F-00A0C969723B");

  uint64_t Revision;
  EFI_STATUS (*ReadDisk)(EFI_DISK_IO_PROTOCOL* This, uint32_t MediaId, uint64_t Offset, size_t Size, void* Buffer);
  void* WriteDisk;
};
