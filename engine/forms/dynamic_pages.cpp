#include "engine/forms/dynamic_pages.h"

#include <algorithm>

#include "engine/forms/callbacks.h"
#include "engine/forms/package_notifications.h"
#include "engine/forms/ref_targets.h"
#include "engine/forms/refresh_events.h"
#include "engine/forms/static_pages.h"
#include "engine/hii/callback_context.h"
#include "engine/hii/config_routing.h"
#include "engine/hii/form_browser.h"
#include "engine/hii/hii_strings.h"
#include "engine/settings/defaults.h"
#include "engine/settings/pending_changes.h"
#include "engine/settings/save.h"
#include "engine/setup_ui.h"
#include "platform/base/byte_reader.h"
#include "platform/base/debug.h"
#include "platform/base/device_paths.h"
#include "platform/base/guards.h"
#include "platform/base/variable.h"

namespace {

constexpr EFI_GUID kDynamicPageCountGuid = Guid("B63BF800-F267-4F55-9217-E97FB3B69846");
constexpr EFI_GUID kRaidPackageListGuid = Guid("D37BCD57-ABA1-44E6-A92C-898B158F2F59");

// The page that was on the screen when its form set was removed.
struct ReopenRequest {
  EFI_HII_HANDLE handle;
  EFI_FORM_ID form_id;
};

bool gTablesBuilt = false;
bool gApplyingChanges = false;
std::vector<FORM_SET_ITEM> gItems;
// Every handle that had a form set since the tables were built; an item without a package may have been dropped.
std::vector<EFI_HII_HANDLE> gKnownHandles;
PageTable gTable;
std::optional<ReopenRequest> gReopenRequest;

FORM_SET_ITEM* FindItem(EFI_HII_HANDLE handle) {
  const auto item = std::ranges::find(gItems, handle, &FORM_SET_ITEM::Handle);
  return item == gItems.end() ? nullptr : &*item;
}

FORM_SET_ITEM& AddItem(FORM_SET_ITEM item) {
  if (std::ranges::find(gKnownHandles, item.Handle) == gKnownHandles.end()) gKnownHandles.push_back(item.Handle);
  if (const EFI_DEVICE_PATH_PROTOCOL* path = GetHiiHandleDevicePath(item.Handle)) {
    const ByteSpan bytes = DevicePathBytes(path);
    item.DevicePath.assign(bytes.begin(), bytes.end());
  }
  return gItems.emplace_back(std::move(item));
}

bool IsPublished(const std::vector<EFI_HII_HANDLE>& published, EFI_HII_HANDLE handle) {
  return std::ranges::find(published, handle) != published.end();
}

EFI_STATUS ParseFormSetIntoTables(FORM_SET_ITEM& item) {
  const EFI_STATUS status = gTable.AddForms(ParseFormSet(item));
  item.Counted = !EFI_ERROR(status);
  return status;
}

void PublishDynamicPageCount() {
  gDynamicPageCount = std::ranges::count_if(gItems, &FORM_SET_ITEM::Counted);
  SetVariableData(u"DynamicPageCount", kDynamicPageCountGuid, kVariableBoot, BytesOf(gDynamicPageCount));
  CacheRefreshVariable(VARIABLE_ID_DYNAMIC_PAGE_COUNT);
}

std::vector<bool> ReachableVariables() {
  std::vector<bool> reachable;
  for (uint32_t id = 0; id < GetVariableCount(); ++id) {
    reachable.push_back(gVariables[id]->Handle || IsEngineVariable(id, *gVariables[id]));
  }
  return reachable;
}

// Reads a variable into every cache; false when nothing is stored.
bool LoadNewVariable(uint32_t id) {
  const Buffer stored = NvramReadVariable(id);
  for (VARIABLE_CACHE* cache : {&gCurrentCache, &gOptimalCache, &gFailsafeCache, &gNvramSnapshot}) {
    if (stored && id < cache->size()) CacheReplaceEntry((*cache)[id], Buffer::CopyOf(stored));
  }
  return static_cast<bool>(stored);
}

// Loads the variables that the handle's form set added, and those that had no driver to ask before.
void GrowVariableCaches(EFI_HII_HANDLE handle, const std::vector<bool>& was_reachable) {
  ResizeVariableCaches();
  if (gNvramSnapshot.size() == was_reachable.size()) gNvramSnapshot.resize(GetVariableCount());
  std::vector<uint32_t> added;
  std::vector<uint32_t> unstored;
  for (uint32_t id = 0; id < GetVariableCount(); ++id) {
    if (id < was_reachable.size() && (was_reachable[id] || !gVariables[id]->Handle)) continue;
    added.push_back(id);
    if (!LoadNewVariable(id)) unstored.push_back(id);
  }
  for (const auto& page : gPages) {
    if (page->Handle == handle) ApplyControlDefaults(*page, unstored);
  }
  // What the driver gives now is where the form set starts, also for a variable that a form set before it had.
  for (uint32_t id : added) {
    KeepShownDriverStore(id);
    AdoptPublishedStore(id);
  }
}

void ReopenPage() {
  const auto request = std::exchange(gReopenRequest, std::nullopt);
  if (!request) return;
  const auto page = std::ranges::find_if(
      gPages, [&](const auto& each) { return each->Handle == request->handle && each->FormId == request->form_id; });
  OpenFormPage(page == gPages.end() ? 0 : (*page)->PageIndex);
}

// The variables stay, so that ids do not shift, and serve the next driver that declares the same stores.
void DropItem(EFI_HII_HANDLE handle) {
  FindItem(handle)->CacheOnly.Release();
  for (const auto& variable : gVariables) {
    if (variable->Handle == handle) variable->Handle = nullptr;
  }
  ForgetScratchStrings(handle);
  std::erase_if(gItems, [handle](const FORM_SET_ITEM& item) { return item.Handle == handle; });
}

void CloseUpdate() {
  gTable.ForgetRemovedPages();
  for (size_t index = gItems.size(); index-- > 0;) {
    if (!gItems[index].Package) DropItem(gItems[index].Handle);
  }
  ReopenPage();
}

void ApplyChange(const PackageChange& change) {
  // Packages added to a list that had no form set when setup opened are not setup's business.
  if (!change.new_list && std::ranges::find(gKnownHandles, change.handle) == gKnownHandles.end()) return;
  const std::vector<EFI_HII_HANDLE> published = ListHiiHandles();
  const bool gone = change.new_list || !IsPublished(published, change.handle);
  if (const FORM_SET_ITEM* item = FindItem(change.handle); item && gone) KeepPendingChanges(*item);
  RemoveHiiHandlePages(change.handle);
  if (change.new_list && FindItem(change.handle)) DropItem(change.handle);
  if (IsPublished(published, change.handle)) AddHiiHandlePages(change.handle);
  CloseUpdate();
}

// A driver may publish its new form set before it removes the old one, whose pending changes go over to the new one.
// A handle that is published again keeps its own: it gives them up and takes them back in one change.
void PutRemovalsFirst(std::vector<PackageChange>& changes) {
  const std::vector<EFI_HII_HANDLE> published = ListHiiHandles();
  std::ranges::stable_partition(changes,
                                [&](const PackageChange& change) { return !IsPublished(published, change.handle); });
}

// The handles that a SendForm caller passed, or else every package list of the database, that hold a form set.
void GetHiiHandles() {
  for (EFI_HII_HANDLE handle : gSendFormHandles.empty() ? ListHiiHandles() : gSendFormHandles) {
    if (FindItem(handle)) continue;
    if (auto package = GetFormSetForHandle(handle)) AddItem({.Handle = handle, .Package = std::move(package)});
  }
}

bool ProcessPackageNotifications() {
  const ScopedValue applying(gApplyingChanges, true);
  std::vector<PackageChange> changes = TakePackageChanges();
  PutRemovalsFirst(changes);
  for (const PackageChange& change : changes) ApplyChange(change);
  ReportLostChanges();
  return !changes.empty();
}

}  // namespace

EFI_STATUS BuildDynamicPages() {
  FreeDynamicTables();
  if (const EFI_STATUS status = WatchFormPackages(); EFI_ERROR(status)) return status;
  GetHiiHandles();

  BindStaticPages(gItems, gTable);
  for (FORM_SET_ITEM& item : gItems) {
    if (!item.Parsed) ParseFormSetIntoTables(item);
  }
  gTablesBuilt = true;
  ResolveAllRefTargets();
  ResizeVariableCaches();
  PublishDynamicPageCount();
  DebugPrint("Setup: %u form sets, %u pages, %u controls, %u variables\n", gItems.size(), gPages.size(),
             gControlData.size(), gVariables.size());
  return EFI_SUCCESS;
}

void FreeDynamicTables() {
  StopWatchingFormPackages();
  if (!std::exchange(gTablesBuilt, false)) return;
  CloseRefreshEvents();
  gItems.clear();
  gKnownHandles.clear();
  gTable = {};
  gReopenRequest.reset();
  ResetSetupTables();
  // The next build may give the ids above the setup data's own to other variables.
  ResizeVariableCaches();
  FreeNvramSnapshot();
}

bool ApplyPackageNotifications() {
  if (!gTablesBuilt || gDriverCallActive || gApplyingChanges) return false;
  const bool refreshed = ServeRefreshEvents();
  return ProcessPackageNotifications() || refreshed;
}

EFI_STATUS AddHiiHandlePages(EFI_HII_HANDLE handle) {
  FORM_SET_ITEM* item = FindItem(handle);
  auto package = gTablesBuilt && !(item && item->Package) ? GetFormSetForHandle(handle) : nullptr;
  if (!package) return EFI_SUCCESS;
  if (!item) item = &AddItem({.Handle = handle});
  item->Package = std::move(package);

  const std::vector<bool> was_reachable = ReachableVariables();
  const EFI_STATUS status = ParseFormSetIntoTables(*item);
  ResolveAllRefTargets();
  GrowVariableCaches(handle, was_reachable);
  CarryOverPendingChanges(*item);
  PublishDynamicPageCount();

  RebindLayoutTrees();
  for (uint32_t index = 1; index < GetPageCount(); ++index) {
    if (gPages[index]->Handle == handle) BuildFormPages(index, index + 1);
  }
  return status;
}

void RemoveHiiHandlePages(EFI_HII_HANDLE handle) {
  FORM_SET_ITEM* item = FindItem(handle);
  if (!item || !item->Package) return;
  if (const PAGE_INFO* shown = GetPageInfo(gCurrentPageIndex); shown && shown->Handle == handle) {
    gReopenRequest = {handle, shown->FormId};
  }
  gTable.RemovePages(handle);
  item->Package.reset();
  item->Parsed = item->Counted = false;
  PublishDynamicPageCount();
}

EFI_STATUS FinishDynamicUpdate() {
  if (!gTablesBuilt) return EFI_UNSUPPORTED;
  // Building a page can call its driver, which leads here before the change is complete.
  if (!gApplyingChanges) CloseUpdate();
  return EFI_SUCCESS;
}

std::optional<FormSetSummary> GetFormSetClass(EFI_HII_HANDLE handle) {
  const FORM_SET_ITEM* item = FindItem(handle);
  if (!item || !item->Package) return std::nullopt;
  const auto form_set = item->Package->FormSet().As<EFI_IFR_FORM_SET>();
  return FormSetSummary{item->Package->Class(), item->Package->Subclass(), form_set.FormSetTitle, form_set.Help};
}

EFI_HII_HANDLE FindHiiHandleByGuid(size_t& index) {
  size_t passed = 0;
  for (EFI_HII_HANDLE handle : ListHiiHandles()) {
    if (ReadAt<EFI_GUID>(ExportPackageList(handle), 0) != kRaidPackageListGuid || passed++ != index) continue;
    ++index;
    return handle;
  }
  return kOwnHiiHandle;
}
