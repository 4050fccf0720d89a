// The board's access to the registers of its management controller.
#pragma once

#include "platform/uefi/types.h"

struct REGISTER_ACCESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("9851740C-22E0-440D-9090-EF2D71C251C9");

  static constexpr uint32_t kPlatformRegister = 0x83B0;
  static constexpr uint8_t kPlatformKindMask = 0x0F;
  static constexpr uint8_t kPlatformFlag = 0x80;

  void* Reserved;
  EFI_STATUS (*ReadByte)(REGISTER_ACCESS_PROTOCOL* This, uint32_t Register, uint8_t* Value);
};
