// Where the driver starts, once the runtime has run the static constructors.
#pragma once

#include "platform/uefi/services.h"

EFI_STATUS DriverMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);
