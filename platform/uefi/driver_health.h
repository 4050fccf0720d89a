// How a driver reports the state of its controllers, and repairs them.
#pragma once

#include "platform/uefi/types.h"

enum EFI_DRIVER_HEALTH_STATUS : uint32_t {
  EfiDriverHealthStatusHealthy,
  EfiDriverHealthStatusRepairRequired,
  EfiDriverHealthStatusConfigurationRequired,
  EfiDriverHealthStatusFailed,
  EfiDriverHealthStatusReconnectRequired,
  EfiDriverHealthStatusRebootRequired,
};

// A list of these ends with a null handle.
struct EFI_DRIVER_HEALTH_HII_MESSAGE {
  EFI_HII_HANDLE HiiHandle;
  EFI_STRING_ID StringId;
  uint64_t MessageCode;
};
static_assert(sizeof(EFI_DRIVER_HEALTH_HII_MESSAGE) == 24);

struct EFI_DRIVER_HEALTH_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("2A534210-9280-41D8-AE79-CADA01A2B127");
  using This = EFI_DRIVER_HEALTH_PROTOCOL*;

  // A null controller asks about all of the driver's. The last two may be null; the caller frees the messages.
  EFI_STATUS(*GetHealthStatus)
  (This, EFI_HANDLE Controller, EFI_HANDLE Child, EFI_DRIVER_HEALTH_STATUS* Status,
   EFI_DRIVER_HEALTH_HII_MESSAGE** Messages, EFI_HII_HANDLE* Form);
  EFI_STATUS (*Repair)(This, EFI_HANDLE Controller, EFI_HANDLE Child, void* NotifyProgress);
};
