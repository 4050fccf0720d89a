// The user and administrator passwords: how they are stored, when they are asked for, and what access they gave.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/engine_state.h"
#include "platform/base/pool.h"
#include "platform/uefi/types.h"

struct CONTROL_INFO;

// Sets gAccessLevel and publishes a login in the SystemAccess variable.
EFI_STATUS SetSystemAccess(AccessLevel level);

inline constexpr size_t kPasswordLength = 20;

// The ZEPLVXSetup variable. A password is stored encoded; a field of zeros means none. A copy wipes itself.
#pragma pack(push, 1)
struct PasswordVariable {
  static constexpr EFI_GUID kGuid = Guid("C811FA38-42C8-4579-A9BB-60E94EDDFB34");
  static constexpr char16_t kName[] = u"ZEPLVXSetup";

  uint8_t UserPassword[2 * kPasswordLength] = {};
  uint8_t AdministratorPassword[2 * kPasswordLength] = {};
  uint8_t QuietBoot = 0;

  ~PasswordVariable() { WipeMemory(this, sizeof(*this)); }
};
#pragma pack(pop)
static_assert(sizeof(PasswordVariable) == 81);

// From the cache, or else from the store. A variable of any other size counts as missing.
std::optional<PasswordVariable> ReadPasswordVariable();

struct InstalledPasswords {
  bool user = false;
  bool administrator = false;
};
InstalledPasswords GetPasswordsInstalled();

// The handler of HOOK_ENCODE_PASSWORD: upper-cases and scrambles every character of the buffer, zero fill included.
uint64_t EncodePassword(void* buffer, uint64_t size_in_bytes);

// The stored form of a password, `size_in_bytes` long. An empty text gives all zeros, which means "no password".
// The buffer is empty when memory is short.
SecretBuffer CopyAndEncodePassword(std::u16string_view text, size_t size_in_bytes);

// What typing this text grants. A stored field may hold the password encoded, or in plain capitals.
AccessLevel AccessLevelOfPassword(std::u16string_view text);

bool IsPasswordControlSet(const CONTROL_INFO& control);

// Handlers of HOOK_CHECK_POST_PASSWORD (1: somebody logged in) and HOOK_BEFORE_SETUP. After three wrong passwords they
// never return.
uint8_t CheckUserPasswordAtPost();
uint8_t CheckPostPassword();
void CheckSetupPassword();
