#include "engine/startup.h"

#include "engine/console_watch.h"
#include "engine/engine_state.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/dynamic_pages.h"
#include "engine/hii/form_browser.h"
#include "engine/hii/hii_font.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/hii_strings.h"
#include "engine/hook_invokers.h"
#include "engine/power_on/boot_flow.h"
#include "engine/power_on/boot_logo_table.h"
#include "engine/power_on/service.h"
#include "engine/security/drive_security.h"
#include "engine/settings/variable_cache.h"
#include "engine/setup_data.h"
#include "engine/text_ui.h"
#include "engine/timer_event.h"
#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/uefi/boot_logo.h"
#include "platform/uefi/console.h"
#include "platform/uefi/post_hot_key.h"
#include "resources/strings.h"

namespace {

// From this depth on, an outer run of setup is still using the text application.
constexpr uint64_t kNestingInsideSetup = 3;

EFI_STATUS PollPostKeyRequest(bool* enter_setup, uint32_t* boot_flow) {
  if (!enter_setup || !boot_flow) return EFI_INVALID_PARAMETER;
  HookCheckPostKeys();
  *enter_setup = gEnterSetupRequested;
  *boot_flow = gPendingBootFlow;
  return *enter_setup || *boot_flow != 0 ? EFI_SUCCESS : EFI_NOT_READY;
}

void StopPostKeyTimer() { CloseTimerEvent(&gPostKeyTimer); }

EFI_STATUS ReinstallBootLogoTable() {
  ReinstallBgrtTable();
  return EFI_SUCCESS;
}

constexpr POST_HOT_KEY_PROTOCOL kPostHotKeys{PollPostKeyRequest, StopPostKeyTimer, FreezeSecuredDrives};
constexpr BOOT_LOGO_TABLE_PROTOCOL kBootLogoTable{ReinstallBootLogoTable};

EFI_HANDLE gPostHotKeyHandle = nullptr;

// Without its strings the driver can still boot the machine, so a failure here stops nothing.
void RegisterOwnStrings(EFI_HANDLE image) {
  const auto* packages = HandleProtocol<EFI_HII_PACKAGE_LIST_PROTOCOL>(image);
  if (!packages || EFI_ERROR(gHiiDatabase->NewPackageList(gHiiDatabase, packages, nullptr, &gEngineHiiHandle))) {
    gEngineHiiHandle = nullptr;
  }
}

bool Failed(EFI_STATUS status, std::string_view step) {
  if (EFI_ERROR(status)) DebugPrint("setup: cannot %s: %r\n", step, status);
  return EFI_ERROR(status);
}

// Everything that can fail comes before anything that another driver could come to rely on.
EFI_STATUS Prepare(EFI_HANDLE image) {
  EFI_STATUS status = LocateHiiProtocols();
  if (Failed(status, "find the HII protocols")) return status;
  RegisterOwnStrings(image);
  if (Failed(status = InitScreenBuffers(), "allocate the text screen")) return status;
  if (Failed(status = LoadSetupData(image), "load the setup data")) return EngineExitCleanup(status);
  gSetupData.Titles = {Str::SetupTitle, Str::VersionLine, Str::SetupNotice};
  if (Failed(status = CacheBuild(), "read the settings")) return status;

  CallHook(HOOK_DRIVER_ENTRY, ResetPostMessageArea);
  gPostState = POST_STATE_START;
  if (Failed(status = RegisterConsoleNotifications(), "watch the consoles")) return status;
  Failed(status = InstallProtocol(gEngineServiceHandle, &gEngineService), "install the service protocol");
  return status;
}

void UndoPreparation() {
  CloseConsoleNotifications();
  if (gPostHotKeyHandle) UninstallProtocol(std::exchange(gPostHotKeyHandle, nullptr), &kPostHotKeys);
  FreeCurrentCache();
  FreeNvramSnapshot();
  FreeSetupData();
  FreeScreenBuffers();
  if (gEngineHiiHandle) gHiiDatabase->RemovePackageList(gHiiDatabase, std::exchange(gEngineHiiHandle, nullptr));
}

}  // namespace

EFI_STATUS EngineDriverEntry(EFI_HANDLE image) {
  if (const EFI_STATUS status = Prepare(image); EFI_ERROR(status)) {
    UndoPreparation();
    return status;
  }
  RemoveForeignFormBrowser();
  InstallProtocol(gEngineServiceHandle, &gFormBrowser);
  InstallProtocol(gEngineServiceHandle, &kBootLogoTable);
  DebugPrint("setup: started in %s with %d pages and %d variables\n", HiiText(Str::LanguageName), GetPageCount(),
             GetVariableCount());
  SignalConsoleNotifications();
  return EFI_SUCCESS;
}

EFI_STATUS InstallPostHotKeyProtocol() { return InstallProtocol(gPostHotKeyHandle, &kPostHotKeys); }

EFI_STATUS EngineExitCleanup(EFI_STATUS status) {
  EndTextApplication(gPostNesting < kNestingInsideSetup);
  CallAllInteractiveCallbacks(CALLBACK_ACTION_FORM_CLOSE);
  FreeCurrentCache();
  FreeDynamicTables();
  FreeGlyphWidths();
  if (gST->ConOut) {
    gST->ConOut->Reset(gST->ConOut, false);
    ClearConsole(kLightGreyOnBlack);
  }
  return status;
}
