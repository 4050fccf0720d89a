// One-byte variables through which setup leaves a request for its next start, and the vendor GUID of its own variables.
#pragma once

#include "platform/base/variable.h"

inline constexpr EFI_GUID kKoruVariableGuid = Guid("4034591C-48EA-4CDC-864F-E7CB61CFD0F2");

struct RequestVariable {
  const char16_t* name;
  EFI_GUID vendor;

  // 0 when it cannot be read.
  uint8_t Read(uint32_t* attributes = nullptr) const {
    return GetVariableAs<uint8_t>(name, vendor, attributes).value_or(0);
  }
  EFI_STATUS Write(uint8_t value, uint32_t attributes) const {
    return SetVariableData(name, vendor, attributes, BytesOf(value));
  }
};

inline constexpr RequestVariable kWizardRaidFlag = {u"WizardRaidFlag", kKoruVariableGuid};
inline constexpr RequestVariable kCheckFavDelAll = {u"CheckFavDelAll", kKoruVariableGuid};
inline constexpr RequestVariable kEnterQvUpdate = {u"EnterQvUpdate", Guid("96569704-FCF8-4D11-9972-95C0E1FF65B7")};
inline constexpr RequestVariable kSecureEraseRequest = {u"SecureErase", Guid("97FF3BFE-6AB4-47A6-B664-E1596C181E78")};
