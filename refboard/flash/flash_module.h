// The board's flash module. One copy is in the board's volume and one in each update image.
#pragma once

#include "platform/uefi/types.h"

namespace refboard {

// Installs KORU_FLASH_PROTOCOL on the image's handle.
EFI_STATUS StartFlashModule(EFI_HANDLE image);

}  // namespace refboard
