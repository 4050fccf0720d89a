#include "engine/settings/defaults.h"

#include <algorithm>
#include <cstddef>

#include "engine/forms/callbacks.h"
#include "engine/forms/dynamic_pages.h"
#include "engine/forms/ifr_access.h"
#include "engine/hooks.h"
#include "engine/security/passwords.h"
#include "engine/settings/nvar_store.h"
#include "engine/settings/order_slots.h"
#include "engine/setup_data.h"
#include "platform/base/guards.h"
#include "platform/base/variable.h"

Buffer gSavedLanguage;

namespace {

constexpr EFI_GUID kDefaultsStoreGuid = Guid("4599D26F-1A11-49B8-B91F-858745CFF824");

constexpr size_t kPasswordFieldsSize = offsetof(PasswordVariable, QuietBoot);

// A reference can have a default too, but that is its target and belongs in no variable.
bool HasStoredDefault(const CONTROL_INFO& control) {
  const uint32_t id = control.VariableId;
  if (id == VARIABLE_ID_LANGUAGE || id == VARIABLE_ID_BOOT_ORDER || id == VARIABLE_ID_LEGACY_DEV_ORDER) return false;
  return control.Width != 0 && GetIfrValueWidth(control.IfrOp) != 0 && GetIfrVarOffset(control) != kNoStorageOffset;
}

void WriteControlDefault(VARIABLE_CACHE& cache, const CONTROL_INFO& control, DefaultKind kind) {
  CacheStoreBytes(cache, control.VariableId, GetIfrVarOffset(control),
                  kind == DefaultKind::Failsafe ? control.FailsafeDefault : control.OptimalDefault);
}

void MergeDefaultsStore(const char16_t* name, VARIABLE_CACHE& cache) {
  const Buffer image = GetVariableData(name, kDefaultsStoreGuid);
  if (image.empty()) return;
  const NVAR_STORE store(image);
  for (uint32_t id = 0; id < cache.size(); ++id) ReadStoreDefault(id, store, cache[id]);
}

void SetOrderDefault(uint32_t id, Buffer order) {
  if (id >= GetVariableCount()) return;
  gOptimalCache[id] = std::move(order);
  gFailsafeCache[id] = {};
}

void CreatePasswordVariable() {
  constexpr uint32_t id = VARIABLE_ID_ZEPLVX_SETUP;
  if (id >= GetVariableCount() || NvramReadVariable(id).size() >= sizeof(PasswordVariable)) return;
  PasswordVariable variable;
  CacheReadValue(id, 0, sizeof variable, &variable);
  NvramWriteVariable(id, ElementBytes(std::span(&variable, 1)));
  CacheReloadEntry(gOptimalCache[id], id);
  CacheReloadEntry(gFailsafeCache[id], id);
}

}  // namespace

EFI_STATUS InitDefaults() {
  if (const EFI_STATUS status = LoadDefaultCaches(); EFI_ERROR(status)) return status;
  gSavedLanguage = NvramReadVariable(VARIABLE_ID_LANGUAGE);
  SetOrderDefault(VARIABLE_ID_BOOT_ORDER, GetVariableData(u"DefaultBootOrder", kDefaultBootOrderGuid));
  SetOrderDefault(VARIABLE_ID_DRIVER_ORDER, GetVariableData(u"DefaultDriverOrder", kDefaultDriverOrderGuid));
  SetOrderDefault(VARIABLE_ID_LEGACY_DEV_ORDER,
                  ArrangeDefaultLegacyDevOrder(GetVariableData(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid)));
  CallHook(HOOK_AFTER_INIT_DEFAULTS);
  return EFI_SUCCESS;
}

EFI_STATUS LoadDefaultCaches() {
  gOptimalCache = VARIABLE_CACHE(GetVariableCount());
  gFailsafeCache = VARIABLE_CACHE(GetVariableCount());
  for (uint32_t id = 0; id < GetVariableCount(); ++id) {
    gOptimalCache[id] = NvramReadVariable(id);
    if (gOptimalCache[id].empty()) continue;
    gFailsafeCache[id] = Buffer::CopyOf(gOptimalCache[id]);
    if (!gFailsafeCache[id]) return EFI_OUT_OF_RESOURCES;
  }
  for (const auto& page : gPages) {
    if (page->Handle) ApplyControlDefaults(*page, {});
  }
  MergeDefaultsStore(u"StdDefaults", gOptimalCache);
  MergeDefaultsStore(u"MfgDefaults", gFailsafeCache);
  return EFI_SUCCESS;
}

void ReadStoreDefault(uint32_t variable_id, const NVAR_STORE& store, Buffer& entry) {
  const VARIABLE_INFO* info = GetVariableInfo(variable_id);
  if (!info) return;
  const auto value = store.NvarGetVariable(info->Name, info->Guid);
  if (!value) return;
  const bool keep_passwords = variable_id == VARIABLE_ID_ZEPLVX_SETUP && value->size() > kPasswordFieldsSize &&
                              entry.size() > kPasswordFieldsSize;
  const size_t start = keep_passwords ? kPasswordFieldsSize : 0;
  if (value->size() > entry.size() && !entry.Resize(value->size())) return;
  std::ranges::copy(value->subspan(start), entry.begin() + start);
}

void ApplyControlDefaults(const PAGE_INFO& page, std::span<const uint32_t> unstored) {
  for (const CONTROL_INFO* control : page.Controls) {
    if (!HasStoredDefault(*control)) continue;
    WriteControlDefault(gFailsafeCache, *control, DefaultKind::Failsafe);
    WriteControlDefault(gOptimalCache, *control, DefaultKind::Optimal);
    if (std::ranges::find(unstored, control->VariableId) != unstored.end()) {
      WriteControlDefault(gCurrentCache, *control, DefaultKind::Optimal);
    }
  }
}

EFI_STATUS BuildCacheFromControlDefaults(VARIABLE_CACHE& cache, DefaultKind kind) {
  if (const EFI_STATUS status = CacheAllocateFromSnapshot(cache); EFI_ERROR(status)) return status;
  for (const auto& page : gPages) {
    for (const CONTROL_INFO* control : page->Controls) {
      const VARIABLE_INFO* info = GetVariableInfo(control->VariableId);
      if (info && HasStoredDefault(*control) && !IsEngineVariable(control->VariableId, *info)) {
        WriteControlDefault(cache, *control, kind);
      }
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS InitVariablesToDefaults() {
  const ScopeExit free_snapshot(FreeNvramSnapshot);
  if (const EFI_STATUS status = BuildDynamicPages(); EFI_ERROR(status)) return status;
  CallAllInteractiveCallbacks(CALLBACK_ACTION_FORM_OPEN);
  if (const EFI_STATUS status = InitDefaults(); EFI_ERROR(status)) return status;
  if (const EFI_STATUS status = CacheBuild(&gOptimalCache); EFI_ERROR(status)) return status;
  CallAllInteractiveCallbacks(CALLBACK_ACTION_RETRIEVE);
  CreatePasswordVariable();
  return EFI_SUCCESS;
}

void LoadBytesIntoCurrentCache(uint32_t variable_id, uint32_t offset, ByteSpan bytes) {
  if (variable_id == VARIABLE_ID_ZEPLVX_SETUP && offset < kPasswordFieldsSize) {
    bytes = bytes.subspan(std::min(bytes.size(), kPasswordFieldsSize - offset));
    offset = kPasswordFieldsSize;
  }
  CacheStoreBytes(gCurrentCache, variable_id, offset, bytes);
}
