// Another driver's record that can waive the user password at power-on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

struct PASSWORD_POLICY_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("0302CB4F-AF05-4A16-99A9-31ADCF870890");

  uint8_t SkipPostPassword;
  uint8_t Reserved[68];
  uint8_t ForcePostPassword;  // 1 asks in spite of SkipPostPassword
};
static_assert(offsetof(PASSWORD_POLICY_PROTOCOL, ForcePostPassword) == 69);
