#include "engine/security/passwords.h"

#include <algorithm>

#include "engine/forms/ifr_access.h"
#include "engine/hook_invokers.h"
#include "engine/power_on/service.h"
#include "engine/settings/variable_cache.h"
#include "engine/text_strings.h"
#include "engine/text_ui.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "platform/base/variable.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/console.h"
#include "platform/uefi/password_policy.h"
#include "resources/build_settings.h"

// Otherwise a password could encode to a first character of 0, and so count as not set.
static_assert(kPasswordMultiplier > u'~');

namespace {

constexpr EFI_GUID kSystemAccessGuid = Guid("E770BB69-BCB4-4D04-9E97-23FF9456FEAC");
constexpr EFI_GUID kCheckUserPasswordGuid = Guid("EF08280A-BC68-491B-AB3B-592562DAE583");
constexpr uint64_t kTries = 3;

bool IsInstalled(ByteSpan field) {
  return std::any_of(field.begin(), field.end(), [](uint8_t byte) { return byte != 0; });
}

SecretBuffer PaddedCopy(std::u16string_view text, size_t size_in_bytes) {
  SecretBuffer copy = SecretBuffer::Allocate(size_in_bytes);
  const std::span<char16_t> characters = copy.AsArray<char16_t>();
  std::copy_n(text.begin(), std::min({text.find(u'\0'), text.size(), characters.size()}), characters.begin());
  return copy;
}

// Only a reset ends this. Keys are still read, so that the keyboard's buffer does not fill up and beep.
[[noreturn]] void LockMachine() {
  constexpr size_t kPollMicroseconds = 10'000;
  if (!gST->ConIn) HaltForever();
  for (;;) {
    size_t index = 0;
    if (CurrentTpl() == TPL_APPLICATION) {
      gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
    } else {
      gBS->Stall(kPollMicroseconds);
    }
    EFI_INPUT_KEY key;
    gST->ConIn->ReadKeyStroke(gST->ConIn, &key);
  }
}

void DemandPassword(PasswordPromptMode mode) {
  uint64_t tries = kTries;
  if (EFI_ERROR(ExchangeEngineData())) {
    PromptSetupPassword(mode, &tries);
  } else {
    gAccessLevel = static_cast<AccessLevel>(gOverrideProtocol->PromptPassword(static_cast<uint32_t>(mode), &tries, 0));
  }
  if (gAccessLevel == AccessLevel::None) LockMachine();
}

}  // namespace

EFI_STATUS SetSystemAccess(AccessLevel level) {
  gAccessLevel = level;
  if (level == AccessLevel::None) return EFI_SUCCESS;
  const uint8_t is_user = level == AccessLevel::User;
  return SetVariableData(u"SystemAccess", kSystemAccessGuid, kVariableBoot, BytesOf(is_user));
}

std::optional<PasswordVariable> ReadPasswordVariable() {
  SecretBuffer data(CacheCopyVariable(VARIABLE_ID_ZEPLVX_SETUP));
  if (data.size() != sizeof(PasswordVariable)) data = SecretBuffer(NvramReadVariable(VARIABLE_ID_ZEPLVX_SETUP));
  if (data.size() != sizeof(PasswordVariable)) return std::nullopt;
  return *data.As<PasswordVariable>();
}

InstalledPasswords GetPasswordsInstalled() {
  const auto stored = ReadPasswordVariable();
  if (!stored) return {};
  return {IsInstalled(stored->UserPassword), IsInstalled(stored->AdministratorPassword)};
}

uint64_t EncodePassword(void* buffer, uint64_t size_in_bytes) {
  const std::span<char16_t> characters(static_cast<char16_t*>(buffer), size_in_bytes / sizeof(char16_t));
  StrToUpper(characters);
  for (size_t i = 0; i < characters.size(); ++i) characters[i] ^= static_cast<uint16_t>((i + 1) * kPasswordMultiplier);
  return 0;
}

SecretBuffer CopyAndEncodePassword(std::u16string_view text, size_t size_in_bytes) {
  SecretBuffer copy = PaddedCopy(text, size_in_bytes);
  if (IsInstalled(copy)) HookEncodePassword(copy.data(), copy.size());
  return copy;
}

AccessLevel AccessLevelOfPassword(std::u16string_view text) {
  constexpr size_t kFieldSize = sizeof(PasswordVariable::UserPassword);
  const auto stored = ReadPasswordVariable();
  SecretBuffer plain = PaddedCopy(text, kFieldSize);
  SecretBuffer encoded = PaddedCopy(text, kFieldSize);
  if (!stored || !plain || !encoded) return AccessLevel::None;
  StrToUpper(plain.AsArray<char16_t>());
  HookEncodePassword(encoded.data(), encoded.size());
  const auto matches = [&](ByteSpan field) {
    return IsInstalled(field) && (std::equal(field.begin(), field.end(), plain.begin()) ||
                                  std::equal(field.begin(), field.end(), encoded.begin()));
  };
  if (matches(stored->AdministratorPassword)) return AccessLevel::Administrator;
  if (!matches(stored->UserPassword)) return AccessLevel::None;
  return IsInstalled(stored->AdministratorPassword) ? AccessLevel::User : AccessLevel::Administrator;
}

bool IsPasswordControlSet(const CONTROL_INFO& control) {
  return GetIfrMaximum(control.IfrOp) > 0 &&
         CacheReadNumber(control.VariableId, GetIfrVarOffset(control), sizeof(char16_t)) != 0;
}

uint8_t CheckUserPasswordAtPost() {
  const auto* policy = LocateProtocol<PASSWORD_POLICY_PROTOCOL>();
  const bool waived = policy && policy->SkipPostPassword && policy->ForcePostPassword != 1;
  const bool requested = GetVariableAs<uint8_t>(u"CheckUserPSW", kCheckUserPasswordGuid).value_or(0);
  return waived && !requested ? 0 : CheckPostPassword();
}

uint8_t CheckPostPassword() {
  if (gAccessLevel != AccessLevel::None || !GetPasswordsInstalled().user) return 0;
  DemandPassword(PasswordPromptMode::PowerOn);
  return 1;
}

void CheckSetupPassword() {
  if (gAccessLevel != AccessLevel::None) return;
  if (GetPasswordsInstalled().administrator) return DemandPassword(PasswordPromptMode::Setup);
  SetSystemAccess(AccessLevel::Administrator);
}
