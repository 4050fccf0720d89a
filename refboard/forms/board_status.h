// What the board finds out for its forms each time setup opens. The form compiler reads this file too.
#pragma once

#include "platform/uefi/types.h"

namespace refboard {

inline constexpr char16_t kBoardStatusName[] = u"BoardStatus";
inline constexpr EFI_GUID kBoardStatusGuid = Guid("8C27E4B9-3D51-4A6F-B812-F59E0C7A4D36");

// By option number: whether that option exists and may be deleted.
struct BOARD_STATUS {
  uint8_t BootOption[16];
  uint8_t DriverOption[4];
};

}  // namespace refboard
