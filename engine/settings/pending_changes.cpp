#include "engine/settings/pending_changes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/forms/ifr_access.h"
#include "engine/forms/live_controls.h"
#include "engine/forms/var_stores.h"
#include "engine/hii/hii_strings.h"
#include "engine/service_dialogs.h"
#include "engine/settings/save.h"
#include "engine/settings/variable_cache.h"
#include "engine/setup_data.h"
#include "platform/base/debug.h"
#include "resources/strings.h"

namespace {

struct StorePlace {
  EFI_GUID guid;
  std::u16string name;
  uint16_t offset;
  bool operator==(const StorePlace&) const = default;
};

struct PendingChange {
  EFI_GUID form_set;
  std::vector<uint8_t> device_path;
  StorePlace place;
  Buffer value;
  std::u16string prompt;
};

struct ChangedPrompt {
  uint32_t variable_id;
  uint16_t offset;
  std::u16string prompt;
};

std::vector<PendingChange> gPendingChanges;
std::vector<ChangedPrompt> gChangedPrompts;

StorePlace PlaceOf(const CONTROL_INFO& control) {
  const VARIABLE_INFO& info = *GetVariableInfo(control.VariableId);
  return {info.Guid, info.Name, GetIfrVarOffset(control)};
}

std::u16string RememberedPrompt(const CONTROL_INFO& control) {
  const uint16_t offset = GetIfrVarOffset(control);
  const auto known = std::ranges::find_if(gChangedPrompts, [&](const ChangedPrompt& each) {
    return each.variable_id == control.VariableId && each.offset == offset;
  });
  return known == gChangedPrompts.end() ? std::u16string() : known->prompt;
}

// What the user changed and the store does not hold yet; a change that was taken back is none.
bool IsPending(const CONTROL_INFO& control, ByteSpan value) {
  if (value.empty() || !WasChangedByUser(control)) return false;
  const ByteSpan shown = GetQuestionBytes(control, GetShownDriverStore(control.VariableId));
  return shown.empty() || !std::ranges::equal(shown, value);
}

// Only the driver's own stores are read again for a new form set; the board's and the engine's keep their values.
bool IsOwnStore(const CONTROL_INFO& control, EFI_HII_HANDLE handle) {
  const uint32_t id = control.VariableId;
  const VARIABLE_INFO* info = GetVariableInfo(id);
  return info && info->Handle == handle && id >= gSetupData.Variables.size() && id < gCurrentCache.size() &&
         !IsEngineVariable(id, *info);
}

// The questions of the handle's form set that keep their values in its driver's stores.
template <typename Visit>
void ForEachQuestionOf(EFI_HII_HANDLE handle, Visit visit) {
  ForEachLiveControl([&](const CONTROL_INFO& control) {
    if (control.Handle == handle && control.IfrOp && IsOwnStore(control, handle) &&
        GetIfrVarOffset(control) != kNoStorageOffset) {
      visit(control);
    }
  });
}

bool IsSameFormSet(const PendingChange& change, const FORM_SET_ITEM& item) {
  return item.Package && change.form_set == item.Package->FormSetGuid() && change.device_path == item.DevicePath;
}

// The new form set's question at the change's place, when it has room for the value.
const CONTROL_INFO* FindQuestionFor(const PendingChange& change, EFI_HII_HANDLE handle) {
  const CONTROL_INFO* found = nullptr;
  ForEachQuestionOf(handle, [&](const CONTROL_INFO& control) {
    if (found || PlaceOf(control) != change.place) return;
    if (GetQuestionBytes(control, ByteSpan(gCurrentCache[control.VariableId])).size() == change.value.size()) {
      found = &control;
    }
  });
  return found;
}

}  // namespace

void KeepPendingChanges(const FORM_SET_ITEM& item) {
  if (!item.Package) return;
  std::vector<uint32_t> variables;
  ForEachQuestionOf(item.Handle, [&](const CONTROL_INFO& control) {
    if (std::ranges::find(variables, control.VariableId) == variables.end()) variables.push_back(control.VariableId);
    const ByteSpan value = GetQuestionBytes(control, ByteSpan(gCurrentCache[control.VariableId]));
    if (!IsPending(control, value)) return;
    const StorePlace place = PlaceOf(control);
    const bool known = std::ranges::any_of(gPendingChanges, [&](const PendingChange& change) {
      return change.place == place && IsSameFormSet(change, item);
    });
    if (known) return;
    gPendingChanges.push_back(
        {item.Package->FormSetGuid(), item.DevicePath, place, Buffer::CopyOf(value), RememberedPrompt(control)});
  });
  for (const uint32_t id : variables) ForgetUserChangesOf(id);
}

void CarryOverPendingChanges(const FORM_SET_ITEM& item) {
  const size_t carried = std::erase_if(gPendingChanges, [&item](const PendingChange& change) {
    if (!IsSameFormSet(change, item)) return false;
    const CONTROL_INFO* question = FindQuestionFor(change, item.Handle);
    if (!question) return false;
    CacheStoreBytes(gCurrentCache, question->VariableId, GetIfrVarOffset(*question), change.value);
    NoteUserChange(*question);
    return true;
  });
  if (carried) DebugPrint("Setup: %u pending changes went over to the form set published again\n", carried);
}

void ReportLostChanges() {
  if (gPendingChanges.empty()) return;
  std::u16string message = HiiText(Str::ChangesLost);
  for (const PendingChange& change : gPendingChanges) {
    DebugPrint("Setup: a change at offset %u of %s was lost with its form set\n", change.place.offset,
               change.place.name.c_str());
    const std::u16string& name = change.prompt.empty() ? change.place.name : change.prompt;
    message += (&change == &gPendingChanges.front() ? u" " : u", ") + name;
  }
  gPendingChanges.clear();
  ShowServiceMessage(HiiText(Str::Error), message);
}

void RememberChangedPrompt(const CONTROL_INFO& control) {
  const uint16_t offset = GetIfrVarOffset(control);
  std::erase_if(gChangedPrompts, [&](const ChangedPrompt& each) {
    return each.variable_id == control.VariableId && each.offset == offset;
  });
  gChangedPrompts.push_back({control.VariableId, offset, GetQuestionPrompt(control)});
}
