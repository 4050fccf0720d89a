// Asks the driver that manages a controller what the controller is called.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/types.h"

struct ControllerName {
  std::u16string Name;
  bool IsChild = false;
};

// The English name of `controller`, or of its `child` when that is not null.
std::optional<ControllerName> GetControllerName(EFI_HANDLE controller, EFI_HANDLE child);
