/*
 * Carries the engine's calls into the graphical setup. EnterSetupGui starts a run, and
 * BeforeEnterSetup prepares the machine for it once. ReadPostEntryFlags turns request variables
 * into a pending boot flow. HandleBrowserActionRequest maps a form browser's request to a question
 * for the user or to a direct save or discard of the current page.
 */
#include <utility>

#include "app/advanced/form_navigation.h"
#include "app/dialogs/message_box.h"
#include "app/entry/setup_gui.h"
#include "engine/engine_state.h"
#include "engine/forms/callbacks.h"
#include "engine/hooks.h"
#include "engine/message_templates.h"
#include "engine/power_on/hot_keys.h"
#include "engine/power_on/version_line.h"
#include "engine/security/passwords.h"
#include "engine/settings/save.h"
#include "engine/setup_ui.h"
#include "platform/base/guards.h"
#include "platform/base/protocol_event.h"
#include "platform/base/status_code.h"
#include "platform/uefi/boot_flow.h"
#include "platform/uefi/request_variables.h"

namespace {

constexpr EFI_GUID kBeforeSetupEvent = Guid("71202EEE-5F53-40D9-AB3D-9E0C26D96657");
constexpr uint32_t kUserSetupProgressCode = 0x03050007;

bool gSetupWasPrepared = false;

void DiscardCurrentPage() {
  gDiscardCallbackValue = true;
  DiscardPageValues(gCurrentPageIndex);
}

}  // namespace

EFI_STATUS EnterSetupGui() {
  CancelPostKeyTimer();
  // The flag goes back to its former value when the run returns, whichever way RunSetupGui ends.
  const ScopedValue running(gSetupGuiRunning, true);
  RefreshVersionLineStrings();
  return RunSetupGui();
}

EFI_STATUS ReadPostEntryFlags() {
  const auto update = GetVariableAs<uint8_t>(kEnterQvUpdate.name, kEnterQvUpdate.vendor);
  // A missing variable compares unequal to 1. The status below reports that the variable exists,
  // not that it asks for anything: a stored 0 gives EFI_SUCCESS but sets no flow.
  if (kWizardRaidFlag.Read() || update == 1) gPendingBootFlow = BOOT_FLOW_ENTER_SETUP;
  return update ? EFI_SUCCESS : EFI_NOT_FOUND;
}

void BeforeEnterSetup() {
  // BuildPageModel calls this too. The exchange makes a second call return before it signals the
  // event or asks for the password again.
  if (std::exchange(gSetupWasPrepared, true)) return;
  SignalProtocolEvent(kBeforeSetupEvent);
  CallHook(HOOK_BEFORE_SETUP, CheckSetupPassword);
  const bool in_setup = gPostState == POST_STATE_SETUP || gPostState == POST_STATE_GUI_SETUP;
  // This follows the password hook, and is skipped until RunSetupGui has found a graphics output.
  if (in_setup && gGuiGraphicsOutput) SelectGuiGraphicsMode(*gGuiGraphicsOutput);
  SignalProtocolEvent(kBeforeSetupEvent);
  ReportStatusCode(EFI_PROGRESS_CODE, kUserSetupProgressCode);
}

EFI_STATUS HandleBrowserActionRequest(uint64_t request) {
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_RESET:
      // The requests for the whole setup put a question first, while those for one form act at
      // once.
      AskToConfirm(Messages::kResetWithoutSaving, MessageBoxAction::ResetWithoutSaving);
      break;
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT:
      AskToConfirm(Messages::kSaveAndExit, MessageBoxAction::SaveAndExit);
      break;
    case EFI_BROWSER_ACTION_REQUEST_EXIT:
      AskToConfirm(Messages::kExitWithoutSaving, MessageBoxAction::DiscardAndExit);
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
      SavePageValues(gCurrentPageIndex);
      LeaveCurrentForm();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
      DiscardCurrentPage();
      LeaveCurrentForm();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY:
      SavePageValues(gCurrentPageIndex);
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD:
      DiscardCurrentPage();
      break;
    default:
      break;
  }
  return EFI_SUCCESS;
}
