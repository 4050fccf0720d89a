#include "engine/hii/form_browser.h"

#include <algorithm>

#include "engine/engine_state.h"
#include "engine/forms/dynamic_pages.h"
#include "engine/forms/form_package.h"
#include "engine/hii/callback_context.h"
#include "engine/hii/config_routing.h"
#include "engine/hii/config_strings.h"
#include "engine/hii/hii_protocols.h"
#include "engine/service_dialogs.h"
#include "engine/settings/save.h"
#include "engine/settings/variable_cache.h"
#include "engine/setup_data.h"
#include "engine/setup_ui.h"
#include "engine/startup.h"
#include "engine/text_ui.h"
#include "engine/timer_event.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "platform/uefi/console.h"

std::vector<EFI_HII_HANDLE> gSendFormHandles;

namespace {

EFI_STATUS RunSetupForSentForms() {
  if (gCurrentCache.empty()) {
    FreeNvramSnapshot();
    CacheBuild();
  }
  // Callers come from notify functions too, and the event loop needs the timers that those hold off.
  const ScopedApplicationTpl application_level;

  UpdateVersionStrings();
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
  const ScopedValue keep_request(gEnterSetupRequested, gEnterSetupRequested);
  CloseTimerEvent(&gPostKeyTimer);
  return EnterSetupGui();
}

EFI_STATUS SendForm(const EFI_FORM_BROWSER2_PROTOCOL*, EFI_HII_HANDLE* handles, size_t handle_count,
                    const EFI_GUID* form_set, EFI_FORM_ID, const EFI_SCREEN_DESCRIPTOR*, EFI_BROWSER_ACTION_REQUEST*) {
  if (gTextApplication || gSetupGuiRunning) {
    ShowServiceMessage(u"SendForm Unsupported", u"SendForm Not suppored Nestedly or from Valid Setup Context!");
    return EFI_UNSUPPORTED;
  }
  if (!handles || handle_count == 0) return EFI_INVALID_PARAMETER;
  StartPostScreen();

  gSendFormGuid = form_set ? std::optional(*form_set) : std::nullopt;
  for (EFI_HII_HANDLE handle : std::span(handles, handle_count)) {
    if (GetFormSetForHandle(handle)) gSendFormHandles.push_back(handle);
  }
  const EFI_STATUS status = gSendFormHandles.empty() ? EFI_NOT_FOUND : RunSetupForSentForms();
  gSendFormHandles.clear();
  gSendFormGuid.reset();
  DropPackageNotifications();
  FreeNvramSnapshot();
  return status;
}

bool IsBufferStore(const VARIABLE_INFO& info) { return !info.Has(kVariablePlain | kVariableNameValue); }

// The name decides first, then the calling driver's own handle, then the later variable. Stores of the other kinds
// count under any name, so that their drivers learn why they are refused.
std::optional<uint32_t> FindNamedStore(const EFI_GUID& guid, const char16_t* name) {
  std::optional<uint32_t> best;
  int best_rank = 0;
  for (uint32_t id = 0; id < GetVariableCount(); ++id) {
    const VARIABLE_INFO& info = *gVariables[id];
    if (info.Guid != guid) continue;
    const bool named = name && std::u16string_view(name) == info.Name;
    if (IsBufferStore(info) && !name) return std::nullopt;
    if (IsBufferStore(info) && !named) continue;
    const int rank = 2 * named + (info.Handle == gCallbackContext.handle);
    if (rank < best_rank) continue;
    best = id;
    best_rank = rank;
  }
  return best;
}

// A question without a store of its own must not hand its driver somebody else's.
std::optional<uint32_t> FindStoreOfCaller() {
  const auto [handle, variable_id] = gCallbackContext;
  const VARIABLE_INFO* current = GetVariableInfo(variable_id);
  if (!handle || !current || current->Handle == handle) return variable_id;
  for (uint32_t id = 0; id < GetVariableCount(); ++id) {
    if (gVariables[id]->Handle == handle && IsBufferStore(*gVariables[id])) return id;
  }
  return std::nullopt;
}

EFI_STATUS RetrieveBrowserData(const VARIABLE_INFO& info, Buffer cached, size_t& results_size, char16_t* results) {
  std::u16string request;
  if (const EFI_STATUS status = GetConfigHeader(info, request); EFI_ERROR(status)) return status;
  const size_t answer_start = request.size() + 1;
  AppendOffsetWidth(request, 0, info.Size);
  if (cached.size() < info.Size && !cached.Resize(info.Size)) return EFI_OUT_OF_RESOURCES;

  PoolPtr<char16_t> configuration;
  const char16_t* progress = nullptr;
  const EFI_STATUS status = gHiiConfigRouting->BlockToConfig(gHiiConfigRouting, request.c_str(), cached.data(),
                                                             cached.size(), Out(configuration), &progress);
  if (EFI_ERROR(status)) return status;

  const std::u16string_view answer = configuration.get() + answer_start;
  const size_t needed = (answer.size() + 1) * sizeof(char16_t);
  if (std::exchange(results_size, needed) < needed) return EFI_BUFFER_TOO_SMALL;
  *std::ranges::copy(answer, results).out = u'\0';
  return EFI_SUCCESS;
}

EFI_STATUS SetBrowserData(uint32_t variable_id, size_t store_size, const char16_t* elements) {
  if (!elements) return EFI_INVALID_PARAMETER;
  ++gBrowserDataWrites;
  for (const ConfigElement& element : ParseConfigElements(elements, store_size)) {
    const EFI_STATUS status = CacheWriteValue(variable_id, element.offset, element.value.size(), element.value.data());
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

EFI_STATUS BrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL*, size_t* results_size, char16_t* results, bool retrieve,
                           const EFI_GUID* guid, const char16_t* name) {
  if (!gInFormCallback && !gDriverCallActive) return EFI_UNSUPPORTED;
  if (!results_size || (*results_size != 0 && !results)) return EFI_INVALID_PARAMETER;
  const auto id = guid ? FindNamedStore(*guid, name) : FindStoreOfCaller();
  if (!id) return EFI_NOT_FOUND;

  const VARIABLE_INFO* info = GetVariableInfo(*id);
  if (info && info->Has(kVariablePlain)) return EFI_INVALID_PARAMETER;
  Buffer cached = CacheCopyVariable(*id);
  if (!cached) return EFI_SUCCESS;
  if (info->Has(kVariableNameValue)) return EFI_UNSUPPORTED;
  if (retrieve) return RetrieveBrowserData(*info, std::move(cached), *results_size, results);
  const EFI_STATUS status = SetBrowserData(*id, info->Size ? info->Size : cached.size(), results);
  KeepWhatTheDriverWrote(*id, cached);
  return status;
}

}  // namespace

EFI_FORM_BROWSER2_PROTOCOL gFormBrowser = {SendForm, BrowserCallback};

void RemoveForeignFormBrowser() {
  const std::vector<EFI_HANDLE> handles = LocateHandles<EFI_FORM_BROWSER2_PROTOCOL>();
  if (handles.empty()) return;
  if (auto* browser = HandleProtocol<EFI_FORM_BROWSER2_PROTOCOL>(handles.front())) {
    UninstallProtocol(handles.front(), browser);
  }
}
