#include "app/dialogs/message_box_actions.h"

#include <utility>

#include "app/binding/refresh.h"
#include "app/dialogs/password_dialog.h"
#include "app/easy/qv_mode_page.h"
#include "app/entry/page_model.h"
#include "app/favorites/favorites.h"
#include "app/features.h"
#include "app/front/front_page.h"
#include "app/save/change_log.h"
#include "app/save/save_changes.h"
#include "engine/boot/boot_options.h"
#include "engine/forms/callbacks.h"
#include "engine/hii/languages.h"
#include "engine/hook_invokers.h"
#include "engine/settings/defaults.h"
#include "engine/settings/order_slots.h"
#include "engine/settings/save.h"
#include "engine/setup_data.h"
#include "platform/hardware/reset_control.h"
#include "platform/uefi/request_variables.h"

namespace {

void SaveAndLeave(bool reset) {
  if (!MaySaveChanges()) return;
  UnsavedVariables unsaved = SaveFrontPageLayout();
  CommitQvModeChoices();
  if (!GuiSaveChanges(std::move(unsaved))) return;
  LogSaveEnded(true);
  if (reset) gSettingsModified = true;
  EndMainLoop();
}

void KeepCurrentLanguage() {
  gEntryLanguage = GetDisplayLanguage();
  gSavedLanguage = NvramReadVariable(VARIABLE_ID_LANGUAGE);
}

void SaveAndStay() {
  if (!GuiSaveChanges()) return ReturnToMainPage();
  LogSaveEnded(false);
  KeepCurrentLanguage();
  gSettingsSaved = true;
  ReturnToMainPage();
}

void DiscardAllChanges() {
  gPendingBootOrder.clear();
  DiscardChanges(false);
}

// A reset stays due only when something was saved before.
void DiscardForLeaving() {
  DiscardAllChanges();
  RefreshSetupPageValues();
  FinishSetupLeave();
  gSettingsSaved = false;
}

void ShowPreviousValues() {
  DiscardAllChanges();
  AdoptCachedLanguage();
  RefreshFixedPages();
  ReturnToSelectedTab();
}

void ShowOptimizedDefaults() {
  HookLoadOptimalDefaults(nullptr);
  SnapshotOcmrSettings();
  if (IsQvModeMainPage()) ReloadQvModePage();
  RefreshSetupPageValues();
  ReturnToSelectedTab();
}

void WritePendingBootOrder() {
  const std::vector<uint16_t> order = std::exchange(gPendingBootOrder, {});
  if (order.empty()) return;
  if (EFI_ERROR(kBootOptions.WriteStoredOrder(order))) return ReportUnsavedVariables({kBootOptions.order_name});
  // The next save writes the cached order.
  CacheRefreshVariable(VARIABLE_ID_BOOT_ORDER);
  MarkDisabledOrderSlots();
}

void MakeFrontPageMain() {
  if (gFrontPage) {
    gMainPage = gFrontPage;
    gMainPageFocus = &gFrontPage->item;
  }
  ReturnToMainPage();
}

// Only losing its power takes a drive out of the frozen state.
[[noreturn]] void PowerCycleForSecureErase() {
  kSecureEraseRequest.Write(1, kVariableStoredRuntime);
  RequestPowerCycle();
  HaltForever();
}

}  // namespace

void CarryOutMessageBoxAction(MessageBoxAction action) {
  using enum MessageBoxAction;
  switch (action) {
    case SaveAndExit:
    case SaveAndReset:
      ReturnToMainPage();  // a refused save stays there
      return SaveAndLeave(action == SaveAndReset);
    case DiscardAndExit:
      DiscardForLeaving();
      return EndMainLoop();
    case Save:
      return SaveAndStay();
    case LoadPreviousValues:
      return ShowPreviousValues();
    case LoadOptimizedDefaults:
      return ShowOptimizedDefaults();
    case SaveUserDefaults:
      if (EFI_ERROR(::SaveUserDefaults())) ReportUnsavedVariables({GetVariableInfo(VARIABLE_ID_USER_DEFAULTS)->Name});
      KeepCurrentLanguage();
      RefreshMainPageRows();
      return ReturnToMainPage();
    case RestoreUserDefaults:
      ::RestoreUserDefaults();
      RefreshSetupPageValues();
      return ReturnToSelectedTab();
    case ResetWithoutSaving:
      gSettingsModified = true;
      gSettingsSaved = false;
      return EndMainLoop();
    case WriteBootOrder:
      WritePendingBootOrder();
      return MakeFrontPageMain();
    case DiscardToFrontPage:
      DiscardForLeaving();
      return MakeFrontPageMain();
    case ClearPassword:
      return ClearDialogPassword();
    case RetryPassword:
      return ReopenPasswordDialog();
    case ShowFrontPage:
      return ShowLayoutPage(gFrontPage, gFrontPage ? &gFrontPage->item : nullptr);
    case SecureEraseResult:
      return ShowSecureErasePage();
    case SecureEraseFirstQuestion:
    case SecureEraseSecondQuestion:
      return CheckSecureEraseDriveState();
    case SecureEraseConfirmed:
      return RunSecureErase();
    case ResetToUnfreezeDrive:
      PowerCycleForSecureErase();
    case Help:
    case NothingToChoose:
    case Answer:
      return ReturnToMainPage();
  }
}

void DeclineMessageBoxAction(MessageBoxAction action) {
  using enum MessageBoxAction;
  switch (action) {
    case SaveAndExit:
      // A driver that asked for the save has its answer.
      ForgetSubmitRequests();
      return ReturnToMainPage();
    case WriteBootOrder:
      return ShowLayoutPage(gBootPriorityPage);
    case ShowFrontPage:
      return ShowLayoutPage(gBootMenuPage);
    case ClearPassword:
      return ReopenPasswordDialog();
    case SecureEraseResult:
    case SecureEraseFirstQuestion:
    case SecureEraseSecondQuestion:
    case SecureEraseConfirmed:
    case ResetToUnfreezeDrive:
      return ShowSecureErasePage();
    default:
      return ReturnToMainPage();
  }
}

void RefreshSetupPageValues() {
  for (LayoutNode* page : {gAdvancedFrame.get(), gQvModePage.get(), gFanPage.get(), gFavoritesPage.get()}) {
    RefreshLayoutValues(page);
  }
}
