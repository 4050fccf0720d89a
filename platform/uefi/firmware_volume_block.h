// Where a firmware volume lies in memory, and the blocks that it is made of.
#pragma once

#include "platform/uefi/types.h"

struct EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("8F644FA9-E850-4DB1-9CE2-0B44698E8DA4");
  using This = const EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL*;

  void* GetAttributes;
  void* SetAttributes;
  EFI_STATUS (*GetPhysicalAddress)(This, EFI_PHYSICAL_ADDRESS* Address);
  // Count tells how many blocks of that size follow each other from Lba on.
  EFI_STATUS (*GetBlockSize)(This, EFI_LBA Lba, size_t* BlockSize, size_t* Count);
};
