/*
 * Builds the page model from the engine's forms, opens the first page and serves requests left in
 * variables. EnterSetupMainPages drives it: BuildPageModel loads forms and values, takes the
 * snapshot and builds the tool pages, then ShowStartPage picks what appears.
 * gSetupExitCleanupPending marks a model that exists, so a second entry in the same run goes
 * straight to the start page. RunSetupGui clears that mark at the end of the run.
 */
#include "app/entry/page_model.h"

#include "app/advanced/dynamic_lists.h"
#include "app/advanced/form_navigation.h"
#include "app/advanced/frame.h"
#include "app/advanced/header_buttons.h"
#include "app/advanced/page_records.h"
#include "app/binding/refresh.h"
#include "app/easy/qv_mode_page.h"
#include "app/favorites/favorites.h"
#include "app/features.h"
#include "app/layout/pages.h"
#include "engine/engine_state.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/dynamic_pages.h"
#include "engine/hii/form_browser.h"
#include "engine/hii/languages.h"
#include "engine/hooks.h"
#include "engine/power_on/boot_flow.h"
#include "engine/settings/defaults.h"
#include "engine/settings/save.h"
#include "engine/setup_ui.h"
#include "gui/on_screen_keyboard.h"
#include "platform/base/guards.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/board_stores.h"
#include "platform/uefi/request_variables.h"

namespace {

// Which page lists the other drivers' form sets is known only after all have been parsed.
void AdoptDriverPages() {
  const PAGE_INFO* menu = FindPageMenuPage();
  // Without a menu page the drivers' pages hang under index 0.
  gDynamicParentPage = menu ? menu->PageIndex : 0;
  for (const auto& page : gPages) {
    if (page->Has(kPageDynamic)) page->ParentPageIndex = gDynamicParentPage;
  }
}

bool LoadFormsAndValues() {
  // The snapshot is freed on the failure returns as well.
  const ScopeExit free_snapshot(FreeNvramSnapshot);
  gDynamicParentPage = 0;
  if (EFI_ERROR(BuildDynamicPages())) return false;
  AdoptDriverPages();
  // The callbacks follow a fixed order: form-open before the defaults are built, retrieve after,
  // so that retrieve runs when the optimal cache exists.
  CallAllInteractiveCallbacks(CALLBACK_ACTION_FORM_OPEN);
  if (EFI_ERROR(InitDefaults()) || EFI_ERROR(CacheBuild(&gOptimalCache))) return false;
  CallAllInteractiveCallbacks(CALLBACK_ACTION_RETRIEVE);
  // Submit requests raised by the callbacks above are dropped here, as no user has made a change
  // yet.
  ForgetSubmitRequests();
  KeepShownDriverStores();
  return true;
}

void ClearResetRequiredMarker() {
  constexpr uint16_t kNoResetRequired = 0;
  if (const auto marker = FindVariableInfoByKind(kSettingsChangedVarStoreId)) {
    CacheWriteValue(*marker, 0, sizeof kNoResetRequired, &kNoResetRequired);
  }
}

void TakeEntrySnapshot() {
  gEntrySnapshot.clear();
  for (uint32_t id = 0; id < gCurrentCache.size(); ++id) {
    const Buffer& entry = gCurrentCache[id];
    // The list is indexed by variable id, so a driver store or an empty entry still pushes an
    // empty buffer. Skipping it would shift each later id by one.
    gEntrySnapshot.push_back(entry && !IsDriverStore(id) ? Buffer::CopyOf(entry) : Buffer());
  }
}

void StartBoardTools() {
  if (!LocateSetupService()) return;
  InitFanTuning();
  BuildDriveInfoList();
  ReadHwMonitorValue(Sensor::BaseClock);
  ReadHwMonitorValue(Sensor::CpuRatio);
}

bool BuildPageModel() {
  gEnterSetupRequested = false;
  BeforeEnterSetup();
  if (!LoadFormsAndValues()) return false;
  gEntryLanguage = GetDisplayLanguage();
  CallHook(HOOK_SETUP_ENTRY, ApplyBootFlowAtSetupEntry);
  CallHook(HOOK_SETUP_ENTRY_LATE);
  // The marker is cleared before the change flag and the snapshot are set, so the snapshot already
  // holds the zero and does not count it as a difference.
  ClearResetRequiredMarker();
  gValueChanged = false;
  TakeEntrySnapshot();
  ForgetUserChanges();
  StartBoardTools();

  BuildSecureErasePage();
  BuildTuningWizardPages();
  BuildQvModePages();
  // The secure erase, wizard and easy mode pages are built before the advanced mode, and the
  // favorites page after the default favorites are in place.
  BuildAdvancedMode();
  if (!kCheckFavDelAll.Read()) InstallDefaultFavorites();
  BuildFavoritesPage();
  return true;
}

// The board's own start page is missing when another driver asks to show just its forms.
const PAGE_INFO* FindStartPage() {
  if (const PAGE_INFO* page = FindPageRecordByKey(page_key::kStart)) return page;
  // The first pass takes the first page with a menu tab. If no page has one, the second takes the
  // first page that is offered at all.
  for (const bool needs_tab : {true, false}) {
    for (const auto& page : gPages) {
      if (needs_tab ? HasMenuTab(*page) : IsPageOffered(*page)) return page.get();
    }
  }
  return nullptr;
}

void ShowStartPage(const PAGE_INFO& start) {
  gMainPage = gAdvancedFrame;
  gFavoritesMode = false;
  // A boot flow page counts when it is not 0 and a record with that index exists; otherwise the
  // start page opens.
  OpenFormPage(gBootFlowPage && FindPageRecordByIndex(gBootFlowPage) ? gBootFlowPage : start.PageIndex);
  ShowLayoutPage(gAdvancedFrame);
  MarkOwningTab(gCurrentPageIndex);
  gSavedMainPageFocus = gMainPageFocus;

  const BOARD_SETUP* setup = GetCachedBoardSetup();
  // A request for a particular form outranks the board's choice to start in easy mode.
  const bool asked_for_a_form = gBootFlowPage || !gSendFormHandles.empty();
  if (setup && setup->StartInEasyMode && !asked_for_a_form) ShowQvModePage();
}

void ServeRequests() {
  // The attributes are read so that the flag can be written back with the same ones. Clearing it
  // before the wizard resumes keeps the request from being served again at the next entry.
  if (uint32_t attributes = 0; kWizardRaidFlag.Read(&attributes)) {
    kWizardRaidFlag.Write(0, attributes);
    ResumeRaidWizard();
  }
  if (kSecureEraseRequest.Read()) {
    kSecureEraseRequest.Write(0, kVariableStoredRuntime);
    ResumeSecureErase();
  }
}

}  // namespace

bool EnterSetupMainPages() {
  if (const auto items = GetVariableAs<BOARD_ITEM_CONTROL>(kBoardItemControlName, kBoardItemControlGuid)) {
    gHideLogo = items->HideLogo;
  }
  ShowLayoutPage(gBlankPage);
  if (!gSetupExitCleanupPending && !BuildPageModel()) return false;
  // Set before the start page is sought, so the engine's cleanup still runs when there is no page
  // to show.
  gSetupExitCleanupPending = true;
  const PAGE_INFO* start = FindStartPage();
  if (!start) return false;
  ShowStartPage(*start);
  ServeRequests();
  return true;
}

void FinishSetupLeave() {
  if (IsOnScreenKeyboardShown()) ToggleOnScreenKeyboard();
  // An empty entry language means that there is nothing to go back to. The fixed pages are
  // refreshed when the language really changes.
  if (gEntryLanguage.empty() || GetDisplayLanguage() == gEntryLanguage) return;
  SetDisplayLanguage(gEntryLanguage);
  RefreshFixedPages();
}

BOARD_SETUP* GetCachedBoardSetup() {
  const auto id = FindVariableId(kSetupVariableName, kSetupVariableGuid);
  // The id is checked against the cache's size because a variable can be known without having an
  // entry there.
  return id && *id < gCurrentCache.size() ? gCurrentCache[*id].As<BOARD_SETUP>() : nullptr;
}
