// The one message box that every question of the graphical setup goes through, and the confirmations that use it.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/layout/pages.h"
#include "platform/uefi/dialog_records.h"

// What the box's Ok button carries out.
enum class MessageBoxAction : uint32_t {
  SaveAndExit = 1,
  DiscardAndExit = 2,
  Save = 3,
  LoadPreviousValues = 4,
  LoadOptimizedDefaults = 5,
  SaveUserDefaults = 6,
  RestoreUserDefaults = 7,
  SaveAndReset = 9,
  ResetWithoutSaving = 10,
  WriteBootOrder = 15,
  DiscardToFrontPage = 16,
  ClearPassword = 18,
  RetryPassword = 19,
  Help = 20,
  NothingToChoose = 21,
  Answer = 22,
  ShowFrontPage = 24,
  SecureEraseResult = 31,
  SecureEraseFirstQuestion = 32,
  SecureEraseSecondQuestion = 33,
  SecureEraseConfirmed = 34,
  ResetToUnfreezeDrive = 36,
};

// Whether the graphical setup has the screen.
inline bool CanShowDialogs() { return gMessageBoxPage != nullptr; }

void BuildMessageBoxPage();
// Gives the box these texts and the buttons Ok and Cancel. It must be shown right after.
void SetMessageBoxContent(const MessageTemplate& message, MessageBoxAction action);

// Show the box as a page and return at once; the action runs later, from its button.
void AskToConfirm(const MessageTemplate& message, MessageBoxAction action);
void AskToConfirm(std::u16string_view title, std::u16string_view message, MessageBoxAction action);

// Modal; all end on the main page. `type` is kBoxOk, kBoxYesNo or else gives Ok and Cancel. The answer is kChoiceOk (or
// Yes), or kChoiceCancel for the other button and for Esc.
uint8_t RunMessageBox(const MessageTemplate& message, uint8_t type);
uint8_t RunMessageBox(std::u16string_view title, std::u16string_view message, uint8_t type);
uint8_t MessageBoxByIds(EFI_STRING_ID title, EFI_STRING_ID message, uint8_t type = kBoxOk);
uint8_t MessageBoxIdText(EFI_STRING_ID title, std::u16string_view message, uint8_t type = kBoxOk);
// The engine service's member. `answer` may be null.
EFI_STATUS MessageBoxByText(const char16_t* title, const char16_t* message, uint8_t type, uint8_t* answer);

// The notify function of a timer that resets the platform.
void ColdResetTimerNotify(EFI_EVENT event, void* context);

void OnEscHotKey();
void OnHelpHotKey();
void OnPreviousValuesHotKey();
void OnOptimizedDefaultsHotKey();
void OnSaveHotKey();

void ConfirmSaveAndExit();
void ConfirmExitWithoutSaving();
void ConfirmSaveValues();
void ConfirmLoadPreviousValues();
void ConfirmLoadOptimizedDefaults();
void ConfirmSaveUserDefaults();
void ConfirmRestoreUserDefaults();
void ConfirmResetWithoutSaving();
void OnFlashUtilityCommand();

void RefreshSetupPageValues();
