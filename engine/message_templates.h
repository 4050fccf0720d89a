// The fixed confirmations and warnings, shared by the text and the graphical message boxes.
#pragma once

#include "platform/uefi/dialog_records.h"
#include "resources/strings.h"

namespace Messages {

constexpr MessageTemplate Make(EFI_STRING_ID title, EFI_STRING_ID message) {
  return {.Title = title, .Message = message};
}

inline constexpr auto kLoadPreviousValues = Make(Str::LoadPreviousValues, Str::LoadPreviousValuesQuestion);
inline constexpr auto kLoadFailsafeDefaults = Make(Str::LoadFailsafeDefaults, Str::LoadFailsafeDefaultsQuestion);
inline constexpr auto kLoadOptimizedDefaults = Make(Str::LoadOptimizedDefaults, Str::LoadOptimizedDefaultsQuestion);
inline constexpr auto kSaveValues = Make(Str::SaveSetupValues, Str::SaveConfigurationQuestion);
inline constexpr auto kSaveAndExit = Make(Str::SaveAndExitSetup, Str::SaveAndExitQuestion);
inline constexpr auto kExitWithoutSaving = Make(Str::ExitWithoutSaving, Str::QuitWithoutSavingQuestion);
inline constexpr auto kSaveAndReset = Make(Str::SaveAndReset, Str::SaveAndResetQuestion);
inline constexpr auto kResetWithoutSaving = Make(Str::ResetWithoutSaving, Str::ResetWithoutSavingQuestion);
inline constexpr auto kGeneralHelp = Make(Str::GeneralHelp, Str::GeneralHelpKeys);
inline constexpr auto kSaveUserDefaults = Make(Str::SaveUserDefaults, Str::SaveConfigurationQuestion);
inline constexpr auto kRestoreUserDefaults = Make(Str::RestoreUserDefaults, Str::RestoreUserDefaultsQuestion);
inline constexpr auto kInvalidPassword = Make(Str::Error, Str::InvalidPassword);
inline constexpr auto kClearOldPassword = Make(Str::Warning, Str::ClearOldPasswordQuestion);
inline constexpr auto kClearOld = Make(Str::Warning, Str::ClearOld);
inline constexpr auto kShellBlockedBySecureBoot = Make(Str::Warning, Str::ShellBlockedBySecureBoot);
inline constexpr auto kInvalidInputRange = Make(Str::Error, Str::InvalidInputRange);
inline constexpr auto kReservedBootOption = Make(Str::Warning, Str::ReservedBootOption);
inline constexpr auto kReservedBootOptionName = Make(Str::Warning, Str::ReservedBootOptionName);
inline constexpr auto kIncompleteBootOption = Make(Str::Warning, Str::IncompleteBootOption);
inline constexpr auto kIncompleteDriverOption = Make(Str::Warning, Str::IncompleteDriverOption);
inline constexpr auto kSetupNeedsGraphics = Make(Str::Warning, Str::SetupNeedsGraphics);
inline constexpr auto kSetupNeedsPointer = Make(Str::Warning, Str::SetupNeedsPointer);
inline constexpr auto kSetupNeedsMemory = Make(Str::Warning, Str::SetupNeedsMemory);
inline constexpr auto kSetupRanOutOfMemory = Make(Str::Warning, Str::SetupRanOutOfMemory);

}  // namespace Messages
