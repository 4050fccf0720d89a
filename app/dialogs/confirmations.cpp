// The hot keys and setup commands that begin with a question.
#include "app/dialogs/message_box.h"
#include "app/easy/qv_mode_page.h"
#include "app/features.h"
#include "app/save/save_page.h"
#include "engine/message_templates.h"

namespace {

bool IsShown(const LayoutNode* page) { return page && page == gShownPage; }

}  // namespace

void OnEscHotKey() {
  if (!IsShown(gAdvancedFrame)) return ReturnToMainPage();
  AskToConfirm(Messages::kExitWithoutSaving, MessageBoxAction::DiscardToFrontPage);
}

void OnHelpHotKey() {
  if (IsShown(gAdvancedFrame)) AskToConfirm(Messages::Make(Str::SetupHelp, Str::SetupHelpKeys), MessageBoxAction::Help);
}

void OnPreviousValuesHotKey() {
  if (IsShown(gAdvancedFrame)) ConfirmLoadPreviousValues();
}

void OnOptimizedDefaultsHotKey() {
  if (IsShown(gAdvancedFrame) || IsShown(gQvModePage)) ConfirmLoadOptimizedDefaults();
}

void OnSaveHotKey() {
  CommitPendingBootOrder();
  if (IsShown(gAdvancedFrame) || IsShown(gQvModePage)) ShowSaveChangesPage();
}

void ConfirmSaveAndExit() { AskToConfirm(Messages::kSaveAndExit, MessageBoxAction::SaveAndExit); }

void ConfirmExitWithoutSaving() { AskToConfirm(Messages::kExitWithoutSaving, MessageBoxAction::DiscardAndExit); }

void ConfirmSaveValues() { AskToConfirm(Messages::kSaveValues, MessageBoxAction::Save); }

void ConfirmLoadPreviousValues() { AskToConfirm(Messages::kLoadPreviousValues, MessageBoxAction::LoadPreviousValues); }

void ConfirmLoadOptimizedDefaults() {
  AskToConfirm(Messages::kLoadOptimizedDefaults, MessageBoxAction::LoadOptimizedDefaults);
}

void ConfirmSaveUserDefaults() { AskToConfirm(Messages::kSaveUserDefaults, MessageBoxAction::SaveUserDefaults); }

void ConfirmRestoreUserDefaults() {
  AskToConfirm(Messages::kRestoreUserDefaults, MessageBoxAction::RestoreUserDefaults);
}

void ConfirmResetWithoutSaving() { AskToConfirm(Messages::kResetWithoutSaving, MessageBoxAction::ResetWithoutSaving); }

void OnFlashUtilityCommand() { OpenFlashUtility(); }
