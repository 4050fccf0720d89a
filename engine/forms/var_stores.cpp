#include "engine/forms/var_stores.h"

#include <algorithm>

#include "engine/forms/ifr_access.h"
#include "engine/hii/hii_strings.h"
#include "engine/service_dialogs.h"
#include "engine/settings/variable_cache.h"
#include "platform/base/debug.h"
#include "platform/base/strings.h"
#include "platform/base/variable.h"

namespace {

constexpr size_t kMaxVariables = 300;
constexpr uint32_t kStoreKindFlags = kVariablePlain | kVariableNameValue;
constexpr uint32_t kCacheOnlyFlags = kVariableCacheOnly | kVariableNeverSaved;

uint32_t AddVariableRecord(const VARIABLE_INFO& info) {
  gVariables.push_back(std::make_unique<VARIABLE_INFO>(info));
  if (gVariables.size() >= kMaxVariables) ShowUnrecoverableError(u"Reached LVX Maximum supported variables");
  return GetVariableCount() - 1;
}

template <typename Predicate>
std::optional<uint32_t> FindVariable(Predicate matches) {
  for (uint32_t id = 0; id < GetVariableCount(); ++id) {
    if (matches(id, *gVariables[id])) return id;
  }
  return std::nullopt;
}

uint32_t FindFormSetSetupVariable(const EFI_GUID& form_set) {
  const auto found = FindVariable([&](uint32_t, const VARIABLE_INFO& info) {
    const std::u16string_view name = info.Name;
    return info.Guid == form_set && (name == u"Setup" || name == u"setup");
  });
  return found ? *found : AddVariableRecord({.Guid = form_set, .Name = u"Setup", .Attributes = kVariableStoredRuntime});
}

bool SetWholeName(VARIABLE_INFO& info, std::u16string_view name) {
  info.SetName(name);
  return name.size() < kVariableNameCapacity;
}

std::optional<VARIABLE_INFO> ReadVarStore(IfrOp op, EFI_HII_HANDLE handle) {
  VARIABLE_INFO info;
  size_t minimum_length = 0;
  ByteSpan name;
  if (op.Code() == EFI_IFR_VARSTORE_OP) {
    const auto store = op.As<EFI_IFR_VARSTORE>();
    info = {.Guid = store.Guid, .VarStoreId = store.VarStoreId, .Size = store.Size};
    minimum_length = sizeof store;
    name = op.Tail(sizeof store);
  } else if (op.Code() == EFI_IFR_VARSTORE_EFI_OP) {
    const auto store = op.As<EFI_IFR_VARSTORE_EFI>();
    info = {.Guid = store.Guid,
            .Attributes = store.Attributes,
            .VarStoreId = store.VarStoreId,
            .Flags = kVariablePlain,
            .Size = store.Size};
    minimum_length = offsetof(EFI_IFR_VARSTORE_EFI, Size);
    name = op.Tail(sizeof store);
  } else if (op.Code() == EFI_IFR_VARSTORE_NAME_VALUE_OP) {
    const auto store = op.As<EFI_IFR_VARSTORE_NAME_VALUE>();
    info = {.Guid = store.Guid, .VarStoreId = store.VarStoreId, .Flags = kVariableNameValue};
    minimum_length = sizeof store;
  } else {
    return std::nullopt;
  }
  info.Handle = handle;
  if (op.Length() >= minimum_length && SetWholeName(info, Widen(AsciiFieldText(name)))) return info;
  DebugPrint("Setup: skipped a malformed variable store with GUID %g\n", info.Guid);
  return std::nullopt;
}

bool HaveSameIdentity(const VARIABLE_INFO& first, const VARIABLE_INFO& second) {
  return first.Guid == second.Guid && std::u16string_view(first.Name) == second.Name &&
         first.Has(kVariableNameValue) == second.Has(kVariableNameValue);
}

// Two instances of a driver declare the same store and each has its own; a plain variable exists only once.
uint32_t TakeOrAddVariable(const VARIABLE_INFO& store) {
  const auto taken = FindVariable([&](uint32_t id, const VARIABLE_INFO& info) {
    return HaveSameIdentity(info, store) && (info.Handle == store.Handle || id == VARIABLE_ID_SETUP ||
                                             IsEngineVariable(id, info) || (!info.Handle && info.Size == store.Size));
  });
  if (!taken) return AddVariableRecord(store);
  VARIABLE_INFO& info = *gVariables[*taken];
  info.Handle = store.Handle;
  info.VarStoreId = store.VarStoreId;
  info.Flags = (info.Flags & ~kStoreKindFlags) | store.Flags;
  info.Size = store.Size;
  if (info.Attributes == 0) info.Attributes = store.Attributes;
  return *taken;
}

uint32_t AcquireCacheOnlyVariable(const EFI_GUID& form_set) {
  const auto released = FindVariable([](uint32_t id, const VARIABLE_INFO& info) {
    return id >= gSetupData.Variables.size() && info.Flags == kCacheOnlyFlags && info.Size == 0;
  });
  const uint32_t id = released ? *released : AddVariableRecord({.Flags = kCacheOnlyFlags});
  gVariables[id]->Guid = form_set;
  return id;
}

}  // namespace

uint32_t CacheOnlyStore::Place(FormPackage& package, IfrOp question) {
  if (!variable_id_) variable_id_ = AcquireCacheOnlyVariable(package.FormSetGuid());
  uint16_t& size = gVariables[*variable_id_]->Size;
  Cell cell{question.As<EFI_IFR_QUESTION>().QuestionId, GetIfrValueWidth(question), kNoStorageOffset};

  const auto known = std::ranges::find_if(cells_, [&cell](const Cell& other) {
    return cell.question_id != 0 && other.question_id == cell.question_id && other.width == cell.width;
  });
  if (known != cells_.end()) {
    cell = *known;
  } else if (size + cell.width < kNoStorageOffset) {
    cell.offset = std::exchange(size, size + cell.width);
    cells_.push_back(cell);
  }
  package.MoveQuestion(question, cell.offset);
  return *variable_id_;
}

void CacheOnlyStore::Release() {
  if (!variable_id_) return;
  gVariables[*variable_id_]->Size = 0;
  for (VARIABLE_CACHE* cache : {&gCurrentCache, &gOptimalCache, &gFailsafeCache}) {
    if (*variable_id_ < cache->size()) (*cache)[*variable_id_] = {};
  }
  *this = {};
}

VarStoreMap::VarStoreMap(FORM_SET_ITEM& item) : item_(item) {
  stores_.push_back({0, FindFormSetSetupVariable(item.Package->FormSetGuid()), {}});
}

void VarStoreMap::AddVarStore(IfrOp op) {
  const auto info = ReadVarStore(op, item_.Handle);
  if (!info) return;
  Store store{static_cast<EFI_VARSTORE_ID>(info->VarStoreId), std::nullopt, *info};
  if (info->Name[0] || op.Code() == EFI_IFR_VARSTORE_OP) store.variable_id = TakeOrAddVariable(*info);
  stores_.push_back(store);
}

uint32_t VarStoreMap::MapQuestionVariable(IfrOp question) {
  const auto header = question.As<EFI_IFR_QUESTION>();
  const auto store = std::ranges::find(stores_, EFI_VARSTORE_ID{header.VarStoreId}, &Store::id);
  if (GetIfrValueWidth(question) == 0) return store == stores_.end() ? 0 : store->variable_id.value_or(0);

  std::optional<uint32_t> variable_id;
  if (store != stores_.end() && header.VarStoreInfo != kNoStorageOffset) {
    variable_id = store->variable_id ? store->variable_id : NamedVariable(*store, question);
  }
  return variable_id ? *variable_id : item_.CacheOnly.Place(*item_.Package, question);
}

// In a name/value store, and in an EFI store of the old, nameless form, the question's offset is its name.
std::optional<uint32_t> VarStoreMap::NamedVariable(const Store& store, IfrOp question) {
  VARIABLE_INFO info = store.model;
  info.Size = GetIfrValueWidth(question);
  const std::u16string name = HiiText(item_.Handle, question.As<EFI_IFR_QUESTION>().VarStoreInfo);
  if (name.empty() || !SetWholeName(info, name)) return std::nullopt;
  if (info.Has(kVariablePlain)) item_.Package->MoveQuestion(question, 0);
  return TakeOrAddVariable(info);
}

void BindDeclaredVariables(const FORM_SET_ITEM& item) {
  for (IfrOp op : item.Package->FormSet().Scope()) {
    const auto store = ReadVarStore(op, item.Handle);
    if (!store) continue;
    const auto id = FindVariable(
        [&](uint32_t, const VARIABLE_INFO& info) { return !info.Handle && HaveSameIdentity(info, *store); });
    if (id) gVariables[*id]->Handle = item.Handle;
  }
}
