// The hand-off blocks that the early firmware leaves for the drivers, and the header of a capsule.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID kHobListGuid = Guid("7739F24C-93D7-11D4-9A3A-0090273FC14D");

inline constexpr uint16_t EFI_HOB_TYPE_HANDOFF = 0x0001;
inline constexpr uint16_t EFI_HOB_TYPE_MEMORY_ALLOCATION = 0x0002;
inline constexpr uint16_t EFI_HOB_TYPE_UEFI_CAPSULE = 0x000B;
inline constexpr uint16_t EFI_HOB_TYPE_END_OF_HOB_LIST = 0xFFFF;

inline constexpr uint32_t BOOT_ON_FLASH_UPDATE = 0x12;
inline constexpr uint32_t BOOT_IN_RECOVERY_MODE = 0x20;

struct EFI_HOB_GENERIC_HEADER {
  uint16_t HobType;
  uint16_t HobLength;  // with this header
  uint32_t Reserved;
};

// The first block of the list.
struct EFI_HOB_HANDOFF_INFO_TABLE {
  EFI_HOB_GENERIC_HEADER Header;
  uint32_t Version;
  uint32_t BootMode;
  uint64_t MemoryRanges[5];
};
static_assert(sizeof(EFI_HOB_HANDOFF_INFO_TABLE) == 56);

// The allocation of this name holds the stack that the drivers run on.
inline constexpr EFI_GUID kMemoryAllocationStackGuid = Guid("4ED4BF27-4092-42E9-807D-527B1D00C9BD");

struct EFI_HOB_MEMORY_ALLOCATION {
  EFI_HOB_GENERIC_HEADER Header;
  EFI_GUID Name;
  uint64_t MemoryBaseAddress;
  uint64_t MemoryLength;
  uint32_t MemoryType;
  uint8_t Reserved[4];
};
static_assert(sizeof(EFI_HOB_MEMORY_ALLOCATION) == 48);

struct EFI_HOB_UEFI_CAPSULE {
  EFI_HOB_GENERIC_HEADER Header;
  uint64_t BaseAddress;
  uint64_t Length;
};
static_assert(sizeof(EFI_HOB_UEFI_CAPSULE) == 24);

struct EFI_CAPSULE_HEADER {
  EFI_GUID CapsuleGuid;
  uint32_t HeaderSize;
  uint32_t Flags;
  uint32_t CapsuleImageSize;  // with the header
};
static_assert(sizeof(EFI_CAPSULE_HEADER) == 28);
