// What a storage driver knows about a whole disk.
#pragma once

#include "platform/uefi/types.h"

struct EFI_DISK_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("D432A67F-14DC-484B-B3BB-3F0291849327");
  static constexpr EFI_GUID kAhciInterface = Guid("9E498932-4ABC-45AF-A34D-0247787BE7C6");
  using This = EFI_DISK_INFO_PROTOCOL*;

  EFI_GUID Interface;
  EFI_STATUS (*Inquiry)(This, void* Data, uint32_t* Size);
  EFI_STATUS (*Identify)(This, void* Data, uint32_t* Size);
  EFI_STATUS (*SenseData)(This, void* Data, uint32_t* Size, uint8_t* Count);
  EFI_STATUS (*WhichIde)(This, uint32_t* Channel, uint32_t* Device);
};
