// Lets a driver that keeps the boot manager waiting, such as a network boot, notice the power-on keys.
#pragma once

#include "platform/uefi/types.h"

struct POST_HOT_KEY_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("42544F90-B0C2-42F2-884D-2769AE6599C5");

  // EFI_NOT_READY while no key has asked for anything.
  EFI_STATUS (*PollPostKeyRequest)(bool* EnterSetup, uint32_t* BootFlow);
  void (*StopPostKeyTimer)();
  void (*FreezeSecuredDrives)();
};
