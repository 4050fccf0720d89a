// What the board finds out for its forms each time setup opens. The form compiler reads this file too.
#pragma once

#include "platform/uefi/types.h"

namespace refboard {

// By option number: whether that option exists and may be deleted.
struct BOARD_STATUS {
  uint8_t BootOption[16];
  uint8_t DriverOption[4];
};

}  // namespace refboard
