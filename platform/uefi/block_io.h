// Block devices.
#pragma once

#include "platform/uefi/types.h"

struct EFI_BLOCK_IO_MEDIA {
  uint32_t MediaId;
  bool RemovableMedia;
  bool MediaPresent;
  bool LogicalPartition;
  bool ReadOnly;
  bool WriteCaching;
  uint32_t BlockSize;
  uint32_t IoAlign;
  // The address of the last block, not a count: 2047 with 512-byte blocks means 2048 blocks, or 1
  // MiB.
  EFI_LBA LastBlock;
};
static_assert(sizeof(EFI_BLOCK_IO_MEDIA) == 32);

struct EFI_BLOCK_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("964E5B21-6459-11D2-8E39-00A0C969723B");
  using This = EFI_BLOCK_IO_PROTOCOL*;

  uint64_t Revision;
  EFI_BLOCK_IO_MEDIA* Media;
  EFI_STATUS (*Reset)(This, bool ExtendedVerification);
  // Size is in bytes and must be a multiple of the media's BlockSize; MediaId must be the current
  // one from Media.
  EFI_STATUS (*ReadBlocks)(This, uint32_t MediaId, EFI_LBA, size_t Size, void* Buffer);
  EFI_STATUS (*WriteBlocks)(This, uint32_t MediaId, EFI_LBA, size_t Size, const void* Buffer);
  EFI_STATUS (*FlushBlocks)(This);
};
