// The one message box that every question of the graphical setup goes through, and the confirmations that use it.
#pragma once

#include <cstdint>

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

void BuildMessageBoxPage();
void SetMessageBoxContent(const MessageTemplate& message, MessageBoxAction action);

// Shows the box as a page and returns at once; the action runs later, from its button.
inline void AskToConfirm(const MessageTemplate& message, MessageBoxAction action) {
  if (!gMessageBoxPage) return;
  SetMessageBoxContent(message, action);
  ShowLayoutPage(gMessageBoxPage);
}

// Modal. Returns kChoiceOk or kChoiceCancel.
uint32_t RunMessageBox(const MessageTemplate& message, uint8_t type);
EFI_STATUS MessageBoxByText(const char16_t* title, const char16_t* message, uint8_t type, uint8_t* answer);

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
