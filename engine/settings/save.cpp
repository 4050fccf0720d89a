#include "engine/settings/save.h"

#include <algorithm>
#include <optional>

#include "engine/boot/boot_options.h"
#include "engine/boot/delete_option.h"
#include "engine/boot/legacy_order.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/ifr_access.h"
#include "engine/forms/live_controls.h"
#include "engine/hii/callback_context.h"
#include "engine/hii/form_browser.h"
#include "engine/hii/hii_strings.h"
#include "engine/hooks.h"
#include "engine/message_templates.h"
#include "engine/service_dialogs.h"
#include "engine/settings/defaults.h"
#include "engine/settings/pending_changes.h"
#include "engine/settings/save_orders.h"
#include "engine/setup_data.h"
#include "engine/text_ui.h"
#include "platform/base/debug.h"
#include "platform/base/guards.h"
#include "platform/base/protocol_event.h"
#include "platform/base/strings.h"
#include "platform/base/variable.h"

namespace {

bool Confirmed(const MessageTemplate* question) {
  return !question || ShowTemplateMessageBox(*question, kBoxYesNo) == 0;
}

bool ChecksAllowSaving() {
  if (CheckNoSubmitIf()) return false;
  const PAGE_INFO* shown = gTextApplication ? GetPageInfo(gTextApplication->current_page) : nullptr;
  return !shown || !CheckInconsistentIf(*shown);
}

// Read-only and driverless stores refuse every write. That matters only when the cache holds something new: other
// bytes than the store, or than the defaults where there is nothing stored.
bool HoldsUnsavedChange(uint32_t id) {
  const VARIABLE_INFO& info = *GetVariableInfo(id);
  if (gCurrentCache[id].empty() || (!info.Handle && !IsEngineVariable(id, info))) return false;
  if (const Buffer stored = NvramReadVariable(id)) return !std::ranges::equal(stored, gCurrentCache[id]);
  return id >= gOptimalCache.size() || !std::ranges::equal(gOptimalCache[id], gCurrentCache[id]);
}

// Changes and driver actions in the order in which the user made them.
uint32_t gTurn = 0;
struct UserChange {
  uint32_t variable_id;
  uint16_t offset;
  uint32_t turn;
};
std::vector<UserChange> gUserChanges;
struct DriverAction {
  EFI_HII_HANDLE handle;
  uint16_t page;
  uint32_t turn;
};
std::vector<DriverAction> gDriverActions;

UserChange* FindUserChange(const CONTROL_INFO& control) {
  const auto found = std::ranges::find_if(gUserChanges, [&control](const UserChange& change) {
    return change.variable_id == control.VariableId && change.offset == GetIfrVarOffset(control);
  });
  return found == gUserChanges.end() ? nullptr : &*found;
}

// What the last save sent to each driver's store; empty for the stores that it did not route. What the store read back
// after it is what its driver gave.
VARIABLE_CACHE gSentByLastSave;

void KeepSent(uint32_t id, Buffer sent) {
  if (gSentByLastSave.size() <= id) gSentByLastSave.resize(id + 1);
  gSentByLastSave[id] = std::move(sent);
}

// What each driver's store last gave.
VARIABLE_CACHE gShownDriverStores;

// A store without a driver to ask holds what the user gave it, and its driver still has what it gave before.
bool HasDriverToAsk(uint32_t id) { return !GetVariableInfo(id)->Has(kVariableCacheOnly); }

// While values are loaded from another cache, what a driver writes is a default that the user asked for.
bool gLoadingValues = false;

// What a driver leaves behind a text's terminator is no part of the text.
bool HoldSameValue(const CONTROL_INFO& control, ByteSpan first, ByteSpan second) {
  if (control.Type == ControlType::String || control.Type == ControlType::Password) {
    return Ucs2FieldText(first) == Ucs2FieldText(second);
  }
  return std::ranges::equal(first, second);
}

// A value that its driver refused, or that was changed and changed back, is where the driver left it.
bool HoldsValueItsDriverDidNotGive(uint32_t id) {
  if (id >= gShownDriverStores.size() || !gShownDriverStores[id]) return true;
  const ByteSpan given = gShownDriverStores[id];
  bool moved = false;
  ForEachLiveControl([&](const CONTROL_INFO& control) {
    if (moved || control.VariableId != id) return;
    const ByteSpan now = GetQuestionBytes(control, ByteSpan(gCurrentCache[id]));
    const ByteSpan then = GetQuestionBytes(control, given);
    moved = now.size() != then.size() || !HoldSameValue(control, now, then);
  });
  return moved;
}

// Some drivers take every RouteConfig as an order to act: the HTTP boot driver adds one more boot option each time.
// So such a store goes to its driver only when one of its questions holds another value than the one that the driver
// gave, or when a callback of the driver asked for its values to be submitted.
bool IsUntouchedDriverStore(uint32_t id) {
  return IsDriverStore(id) && !DidDriverAskToSubmit(GetVariableInfo(id)->Handle) && !HoldsValueItsDriverDidNotGive(id);
}

// The special questions, such as the numbered slots of an option order, have no prompt of their own.
bool IsShownQuestion(const CONTROL_INFO& control) {
  return GetControlConditionValue(control) == kNotSpecial &&
         CheckControlCondition(control) != ControlCondition::Suppressed;
}

bool DiffersAt(const CONTROL_INFO& control, ByteSpan cached, ByteSpan stored) {
  const ByteSpan value = GetQuestionBytes(control, cached);
  if (value.empty()) return false;
  const ByteSpan kept = GetQuestionBytes(control, stored);
  return kept.empty() || !std::ranges::equal(value, kept);
}

// The shown questions of the variable whose values its store lacks.
template <typename Visit>
void ForEachUnsavedQuestionOf(uint32_t id, Visit visit) {
  if (!HoldsUnsavedChange(id)) return;
  const Buffer stored = NvramReadVariable(id);
  const ByteSpan kept = stored ? ByteSpan(stored) : id < gOptimalCache.size() ? gOptimalCache[id] : ByteSpan();
  ForEachLiveControl([&](const CONTROL_INFO& control) {
    if (control.VariableId == id && IsShownQuestion(control) && DiffersAt(control, gCurrentCache[id], kept)) {
      visit(control);
    }
  });
}

bool IsNamedIn(const UnsavedVariables& variables, uint32_t id) {
  return std::ranges::find(variables, GetVariableInfo(id)->Name) != variables.end();
}

void AddName(std::vector<std::u16string>& names, std::u16string name) {
  if (!name.empty() && std::ranges::find(names, name) == names.end()) names.push_back(std::move(name));
}

// The prompts of the shown questions whose values the variable's store lacks; its name when none of them shows that.
void NameUnsavedQuestions(const std::u16string& variable, std::vector<std::u16string>& names) {
  const size_t named = names.size();
  for (uint32_t id = 0; id < gCurrentCache.size(); ++id) {
    if (GetVariableInfo(id)->Name != variable) continue;
    ForEachUnsavedQuestionOf(id, [&names](const CONTROL_INFO& control) { AddName(names, GetQuestionPrompt(control)); });
  }
  if (names.size() == named) AddName(names, variable);
}

// False when the store refused the value.
bool SaveVariable(uint32_t id, UnsavedVariables& unsaved) {
  if (IsUntouchedDriverStore(id)) return true;
  const char16_t* name = GetVariableInfo(id)->Name;
  if (id == VARIABLE_ID_BOOT_ORDER) {
    SaveOptionOrder(kBootOptions, unsaved);
  } else if (id == VARIABLE_ID_DRIVER_ORDER) {
    SaveOptionOrder(kDriverOptions, unsaved);
  } else if (id == VARIABLE_ID_LEGACY_DEV_ORDER) {
    if (EFI_ERROR(SaveBootOrders(gCurrentCache[id]))) unsaved.push_back(name);
  } else {
    const Buffer routed = IsDriverStore(id) ? Buffer::CopyOf(gCurrentCache[id]) : Buffer();
    if (const EFI_STATUS status = NvramWriteVariable(id, gCurrentCache[id]); EFI_ERROR(status)) {
      if (HoldsUnsavedChange(id)) {
        DebugPrint("Setup: %s was not saved: %r\n", name, status);
        unsaved.push_back(name);
      }
      return false;
    }
    // As the driver gave it back, so that the values that it threw away are listed and routed again at the next save.
    if (HasDriverToAsk(id)) KeepShownDriverStore(id);
    if (routed) KeepSent(id, Buffer::CopyOf(routed));
    if (routed && ReturnUnkeptValues(id, routed)) {
      DebugPrint("Setup: the driver of %s did not keep all that was routed to it\n", name);
      unsaved.push_back(name);
    }
  }
  return true;
}

// A peer that hears of the save may take back a change that it cannot carry out, as a board does with a switch that
// its firmware refuses: the user's changes that a store of setup's own no longer holds after the save's events were not
// kept. The option orders are stored in another shape than the cache holds them, and drivers' stores were read back
// when they were routed.
void NameChangesTakenBack(UnsavedVariables& unsaved) {
  std::vector<uint32_t> checked;
  for (const UserChange& change : gUserChanges) {
    const uint32_t id = change.variable_id;
    if (std::ranges::find(checked, id) != checked.end() || id >= gCurrentCache.size()) continue;
    checked.push_back(id);
    const VARIABLE_INFO& info = *GetVariableInfo(id);
    if (id == VARIABLE_ID_BOOT_ORDER || id == VARIABLE_ID_DRIVER_ORDER || id == VARIABLE_ID_LEGACY_DEV_ORDER ||
        IsDriverStore(id) || info.Has(kVariableNeverSaved) || IsNamedIn(unsaved, id) || !HoldsUnsavedChange(id)) {
      continue;
    }
    DebugPrint("Setup: %s was changed back after the save\n", info.Name);
    unsaved.push_back(info.Name);
  }
}

// The option lists may change, so the legacy option being edited is found again by its number.
class CurrentBootOptionKeeper {
 public:
  CurrentBootOptionKeeper() {
    for (const BOOT_OPTION& option : gBootOptions) {
      if (&option == gCurrentBootOption) number_ = option.Number;
    }
  }

  void Restore() const {
    gCurrentBootOption = number_ ? FindBootOption(*number_) : nullptr;
    if (!gCurrentBootOption) return;
    const uint16_t count = gCurrentBootOption->LegacyDeviceCount();
    CacheWriteValue(VARIABLE_ID_LEGACY_GROUP_COUNT, 0, sizeof count, &count);
  }

 private:
  std::optional<uint16_t> number_;
};

void RedrawTextSetup() {
  if (!gTextApplication) return;
  gTextApplication->redraw = true;
  gTextApplication->CancelPendingEdit();
}

// What no default may replace: the language, the user's defaults, the drive passwords and the engine's selections. The
// bare ids are bookkeeping that the setup data keeps there, such as the marker of saved changes.
bool IsNeverLoaded(uint32_t id) {
  constexpr uint32_t kIds[] = {VARIABLE_ID_LANGUAGE,
                               VARIABLE_ID_USER_DEFAULTS,
                               VARIABLE_ID_HDD_SECURITY,
                               VARIABLE_ID_DELETE_BOOT_OPTION,
                               10,
                               13,
                               VARIABLE_ID_LEGACY_GROUP_COUNT,
                               24,
                               VARIABLE_ID_DELETE_DRIVER_OPTION};
  return std::ranges::find(kIds, id) != std::end(kIds);
}

void CopyControlValue(const VARIABLE_CACHE& source, const CONTROL_INFO& control) {
  const uint32_t id = control.VariableId;
  if (id >= source.size() || id >= gCurrentCache.size() || IsNeverLoaded(id)) return;
  const ByteSpan value = source[id];
  const size_t offset = GetIfrVarOffset(control);
  const size_t width = control.Type == ControlType::OrderedList ? control.Width : GetIfrQuestionWidth(control.IfrOp);
  if (width == 0 || offset == kNoStorageOffset || offset + width > value.size()) return;

  if (id == VARIABLE_ID_BOOT_ORDER || id == VARIABLE_ID_DRIVER_ORDER) {
    if (Buffer order = Buffer::CopyOf(value)) CacheReplaceEntry(gCurrentCache[id], std::move(order));
  } else if (id == VARIABLE_ID_LEGACY_DEV_ORDER) {
    RebuildLegacyDevOrderCopy(&gCurrentCache[id], value);
  } else {
    LoadBytesIntoCurrentCache(id, offset, value.subspan(offset, width));
  }
}

// A question of a driver's form that the form gives no default, such as a text without one, keeps what it holds; so
// does a question that no store keeps. The defaults hold the stored value for them, which would undo the user's change.
// The board's questions take what the setup data and the defaults stores give.
bool KeepsItsValueAtLoad(const CONTROL_INFO& control) {
  return control.VariableId >= gSetupData.Variables.size() && (control.Width == 0 || HasNoStore(control));
}

void LoadControlValue(const VARIABLE_CACHE& source, const CONTROL_INFO& control) {
  if (!control.IfrOp) return;
  if (control.Has(kControlInteractive)) {
    SaveControlValueSnapshot(nullptr);
    if (CallFormCallback(control, control.QuestionId, CALLBACK_ACTION_DEFAULT_STANDARD) != EFI_UNSUPPORTED) return;
  }
  if (control.Has(kControlExpressionDefault) || KeepsItsValueAtLoad(control)) return;
  const uint32_t id = control.VariableId;
  const auto value = [&] {
    return id < gCurrentCache.size() ? GetQuestionBytes(control, ByteSpan(gCurrentCache[id])) : ByteSpan();
  };
  const Buffer before = Buffer::CopyOf(value());
  CopyControlValue(source, control);
  // A default that a driver's store takes is a change like the user's, and the save names it when the driver drops it.
  if (id >= gSetupData.Variables.size() && !std::ranges::equal(ByteSpan(before), value())) NoteUserChange(control);
}

}  // namespace

bool IsDriverStore(uint32_t id) {
  const VARIABLE_INFO* info = GetVariableInfo(id);
  return id >= gSetupData.Variables.size() && info && !IsEngineVariable(id, *info);
}

// A question that the driver heard of in callbacks is left as the driver gave it back: the driver has taken the value
// there, and may give back its state in place of the setting, as the IPv4 driver's "Configured" reads as off until its
// address is set.
bool ReturnUnkeptValues(uint32_t id, ByteSpan routed) {
  bool unkept = false;
  ForEachLiveControl([&](const CONTROL_INFO& control) {
    if (control.VariableId != id || control.Has(kControlInteractive) || !WasChangedByUser(control) ||
        !IsShownQuestion(control)) {
      return;
    }
    const ByteSpan sent = GetQuestionBytes(control, routed);
    const ByteSpan kept = GetQuestionBytes(control, ByteSpan(gCurrentCache[id]));
    if (sent.empty() || kept.empty() || HoldSameValue(control, sent, kept)) return;
    CacheStoreBytes(gCurrentCache, id, GetIfrVarOffset(control), sent);
    unkept = true;
  });
  return unkept;
}

void KeepShownDriverStores() {
  gShownDriverStores.clear();
  for (uint32_t id = 0; id < GetVariableCount(); ++id) KeepShownDriverStore(id);
}

void KeepShownDriverStore(uint32_t id) {
  if (id >= GetVariableCount() || id >= gCurrentCache.size() || !IsDriverStore(id)) return;
  if (gShownDriverStores.size() < GetVariableCount()) gShownDriverStores.resize(GetVariableCount());
  gShownDriverStores[id] = Buffer::CopyOf(gCurrentCache[id]);
}

void KeepShownDriverBytes(uint32_t id, ByteSpan read_back, size_t offset, size_t width) {
  if (id >= gShownDriverStores.size() || !gShownDriverStores[id]) return;
  Buffer& kept = gShownDriverStores[id];
  if (offset + width > kept.size() || offset + width > read_back.size()) return;
  std::copy_n(&read_back[offset], width, &kept[offset]);
}

namespace {

const Buffer* FindGivenStore(uint32_t id) {
  if (gLoadingValues || id >= gShownDriverStores.size() || !gShownDriverStores[id] || id >= gCurrentCache.size()) {
    return nullptr;
  }
  return &gShownDriverStores[id];
}

// The bytes that the driver wrote where the store held what it gave; `given` is what it gave until then.
void KeepDriverBytes(uint32_t id, ByteSpan before, ByteSpan given) {
  Buffer& kept = gShownDriverStores[id];
  const ByteSpan now = gCurrentCache[id];
  for (size_t index = 0; index < std::min({kept.size(), given.size(), before.size(), now.size()}); ++index) {
    if (before[index] == given[index] && !gBytesBeingChanged.Holds(id, index)) kept[index] = now[index];
  }
}

}  // namespace

void KeepWhatTheDriverWrote(uint32_t id, ByteSpan before) {
  if (const Buffer* given = FindGivenStore(id)) KeepDriverBytes(id, before, Buffer::CopyOf(*given));
}

DriverAnswer::DriverAnswer(uint32_t id) : id_(id) {
  if (const Buffer* given = FindGivenStore(id)) {
    before_ = Buffer::CopyOf(gCurrentCache[id]);
    given_ = Buffer::CopyOf(*given);
  }
}

DriverAnswer::~DriverAnswer() {
  if (before_ && given_ && FindGivenStore(id_)) KeepDriverBytes(id_, before_, given_);
}

ByteSpan GetShownDriverStore(uint32_t id) {
  return id < gShownDriverStores.size() ? ByteSpan(gShownDriverStores[id]) : ByteSpan();
}

DriverPageOpening::DriverPageOpening(EFI_HII_HANDLE driver) : writes_(gBrowserDataWrites) {
  for (uint32_t id = 0; id < gCurrentCache.size(); ++id) {
    const bool own = IsDriverStore(id) && GetVariableInfo(id)->Handle == driver && GetShownDriverStore(id).size();
    before_.push_back(own ? Buffer::CopyOf(gCurrentCache[id]) : Buffer());
  }
}

void DriverPageOpening::Adopt(uint32_t page_index) const {
  AdoptDriverWrites();
  // A driver that filled its store through the browser has given every question of the page its value, also where
  // that was the value before.
  if (gBrowserDataWrites != writes_) AdoptPageQuestions(page_index);
}

void DriverPageOpening::AdoptDriverWrites() const {
  for (uint32_t id = 0; id < before_.size() && id < gCurrentCache.size() && id < gShownDriverStores.size(); ++id) {
    const Buffer& before = before_[id];
    const Buffer& now = gCurrentCache[id];
    Buffer& given = gShownDriverStores[id];
    const size_t size = std::min({before.size(), now.size(), given.size()});
    for (size_t offset = 0; offset < size; ++offset) {
      if (before[offset] != now[offset]) given[offset] = now[offset];
    }
  }
}

// Many drivers write back what they read from the browser, the user's pending changes with it: such a value is the
// driver's own only when its store holds it too.
void DriverPageOpening::AdoptPageQuestions(uint32_t page_index) const {
  std::vector<std::optional<Buffer>> stored(before_.size());
  for (uint32_t position = 0; const CONTROL_INFO* control = GetPageControl(page_index, position); ++position) {
    const uint32_t id = control->VariableId;
    if (id >= before_.size() || !before_[id] || id >= gShownDriverStores.size()) continue;
    const ByteSpan now = GetQuestionBytes(*control, ByteSpan(gCurrentCache[id]));
    const MutableByteSpan given = GetQuestionBytes(*control, MutableByteSpan(gShownDriverStores[id]));
    if (now.empty() || given.size() != now.size()) continue;
    if (WasChangedByUser(*control)) {
      if (!stored[id]) stored[id] = NvramReadVariable(id);
      if (!std::ranges::equal(GetQuestionBytes(*control, ByteSpan(*stored[id])), now)) continue;
    }
    std::ranges::copy(now, given.begin());
  }
}

UnsavedVariables WriteAllSettings() {
  SignalProtocolEvent(ENGINE_EVENT_BEFORE_SAVE);
  if (const auto marker = FindVariableInfoByKind(kSettingsChangedVarStoreId); marker && gSettingsModified) {
    const uint16_t changed = 1;
    CacheWriteValue(*marker, 0, sizeof changed, &changed);
  }

  gSentByLastSave.clear();
  UnsavedVariables unsaved = CommitDeletedOptions();
  // A driver whose store refused the routing still asks for it at the next save.
  std::vector<EFI_HII_HANDLE> refused;
  for (uint32_t id = 0; id < gCurrentCache.size(); ++id) {
    if (!SaveVariable(id, unsaved) && IsDriverStore(id)) refused.push_back(GetVariableInfo(id)->Handle);
  }
  ForgetSubmitRequests(refused);
  gSavedLanguage = NvramReadVariable(VARIABLE_ID_LANGUAGE);

  CallHook(HOOK_AFTER_SAVE);
  SignalProtocolEvent(ENGINE_EVENT_AFTER_SAVE);
  NameChangesTakenBack(unsaved);
  return unsaved;
}

void NoteUserChange(const CONTROL_INFO& control) {
  if (UserChange* change = FindUserChange(control)) {
    change->turn = ++gTurn;
  } else {
    gUserChanges.push_back({control.VariableId, GetIfrVarOffset(control), ++gTurn});
  }
  RememberChangedPrompt(control);
}

bool WasChangedByUser(const CONTROL_INFO& control) { return FindUserChange(control) != nullptr; }

void NoteDriverAction(const CONTROL_INFO& control) {
  gDriverActions.push_back({control.Handle, control.PageIndex, ++gTurn});
}

void ForgetUserChanges() {
  gUserChanges.clear();
  gDriverActions.clear();
}

void ForgetUserChangesOf(uint32_t variable_id) {
  std::erase_if(gUserChanges, [variable_id](const UserChange& change) { return change.variable_id == variable_id; });
}

bool HasNoStore(const CONTROL_INFO& control) {
  const VARIABLE_INFO* info = GetVariableInfo(control.VariableId);
  return control.VariableId >= gSetupData.Variables.size() && info && info->Has(kVariableCacheOnly);
}

std::vector<const CONTROL_INFO*> FindUnsavedQuestions(const UnsavedVariables& variables) {
  std::vector<const CONTROL_INFO*> questions;
  for (uint32_t id = 0; id < gCurrentCache.size(); ++id) {
    if (!IsNamedIn(variables, id)) continue;
    ForEachUnsavedQuestionOf(id, [&questions](const CONTROL_INFO& control) { questions.push_back(&control); });
  }
  return questions;
}

bool WasKeptByLastSave(const CONTROL_INFO& control) {
  if (HasNoStore(control)) return false;
  const uint32_t id = control.VariableId;
  if (id < gSentByLastSave.size() && gSentByLastSave[id]) {
    const ByteSpan sent = GetQuestionBytes(control, ByteSpan(gSentByLastSave[id]));
    const ByteSpan kept = GetQuestionBytes(control, GetShownDriverStore(id));
    return sent.empty() || (!kept.empty() && HoldSameValue(control, sent, kept));
  }
  // A driver's store that the save left alone, since none of its questions moved from what its driver gave, holds what
  // the driver holds: what the driver's own callback put into the page and never stored is not kept by it.
  if (id >= gCurrentCache.size() || !IsDriverStore(id)) return true;
  const Buffer stored = NvramReadVariable(id);
  if (!stored) return true;
  const ByteSpan shown = GetQuestionBytes(control, ByteSpan(gCurrentCache[id]));
  const ByteSpan kept = GetQuestionBytes(control, ByteSpan(stored));
  return shown.empty() || (!kept.empty() && HoldSameValue(control, shown, kept));
}

namespace {

// A question without a store that the user changed before pressing a button of its driver's on the same page, as the
// RAM disk driver's size before its Create, has served that action: only the action was asked for, and it was done.
bool ServedDriverAction(const CONTROL_INFO& control) {
  const UserChange* change = FindUserChange(control);
  return change && std::ranges::any_of(gDriverActions, [&](const DriverAction& action) {
           return action.handle == control.Handle && action.page == control.PageIndex && action.turn > change->turn;
         });
}

// A value that is what the driver gave is no change: nothing is lost when no save keeps it.
bool HoldsWhatTheDriverGave(const CONTROL_INFO& control) {
  const uint32_t id = control.VariableId;
  const ByteSpan now = GetQuestionBytes(control, id < gCurrentCache.size() ? ByteSpan(gCurrentCache[id]) : ByteSpan());
  const ByteSpan given = GetQuestionBytes(control, GetShownDriverStore(id));
  return !now.empty() && now.size() == given.size() && HoldSameValue(control, now, given);
}

// No save keeps their values, and no driver was asked to use them.
std::vector<std::u16string> FindUnstoredChanges() {
  std::vector<std::u16string> prompts;
  ForEachLiveControl([&prompts](const CONTROL_INFO& control) {
    if (HasNoStore(control) && WasChangedByUser(control) && IsShownQuestion(control) && !ServedDriverAction(control) &&
        !HoldsWhatTheDriverGave(control)) {
      AddName(prompts, GetQuestionPrompt(control));
    }
  });
  return prompts;
}

}  // namespace

UnkeptSettings SaveAllSettings() {
  UnkeptSettings unkept{.variables = WriteAllSettings()};
  unkept.unstored = FindUnstoredChanges();
  return unkept;
}

void ReportUnkeptSettings(const UnkeptSettings& unkept) { ReportUnsavedVariables(unkept.variables, unkept.unstored); }

void ReportUnsavedVariables(const UnsavedVariables& variables, const std::vector<std::u16string>& unstored) {
  if (variables.empty() && unstored.empty()) return;
  std::vector<std::u16string> names;
  for (const std::u16string& variable : variables) NameUnsavedQuestions(variable, names);
  for (const std::u16string& prompt : unstored) AddName(names, prompt);
  std::u16string message = HiiText(Str::SettingsNotSaved);
  for (const std::u16string& name : names) message += (&name == &names.front() ? u" " : u", ") + name;
  DebugPrint("Setup: the box says %s\n", message);
  ShowServiceMessage(HiiText(Str::Error), message);
}

void StoreBesideSettings(const char16_t* name, const EFI_GUID& guid, ByteSpan value, UnsavedVariables& unsaved) {
  const EFI_STATUS status = SetVariableData(name, guid, kVariableStoredRuntime, value);
  if (EFI_ERROR(status) && !std::ranges::equal(GetVariableData(name, guid), value)) {
    DebugPrint("Setup: %s was not saved: %r\n", name, status);
    unsaved.push_back(name);
  }
}

bool SaveChanges(const MessageTemplate* confirm) {
  if (!Confirmed(confirm) || !ChecksAllowSaving()) return false;
  const UnkeptSettings unkept = SaveAllSettings();
  ReportUnkeptSettings(unkept);
  // The other variables were written, so a later discard must not call off the reset that they need.
  if (!unkept.empty()) gSettingsSaved = true;
  return unkept.empty();
}

bool SaveAndRequestReset() {
  if (!SaveChanges(&Messages::kSaveAndReset)) return false;
  gSettingsSaved = gSettingsModified = true;
  return true;
}

bool DiscardChanges(bool confirm) {
  if (!Confirmed(confirm ? &Messages::kLoadPreviousValues : nullptr)) return false;
  const CurrentBootOptionKeeper current_option;
  RestoreDeletedOptions();
  FreeNvramSnapshot();
  // A failed build leaves the changed values in the cache, where the next save would still find them.
  if (EFI_ERROR(CacheBuild(&gOptimalCache))) return false;
  ForgetUserChanges();
  DebugPrint("Setup: the changes were discarded\n");
  // What a driver asked to submit was discarded with the rest.
  ForgetSubmitRequests();
  // The firmware and the board copy the language at each write, so one that was not changed is not written again.
  if (!std::ranges::equal(NvramReadVariable(VARIABLE_ID_LANGUAGE), gSavedLanguage)) {
    NvramWriteVariable(VARIABLE_ID_LANGUAGE, gSavedLanguage);
  }
  CallHook(HOOK_AFTER_DISCARD);
  current_option.Restore();
  gSettingsModified = gSettingsModified && gSettingsSaved;
  CallAllInteractiveCallbacks(CALLBACK_ACTION_RETRIEVE);
  KeepShownDriverStores();
  RedrawTextSetup();
  SignalProtocolEvent(ENGINE_EVENT_AFTER_DISCARD);
  return true;
}

bool DiscardChangesWithPrompt() {
  if (!Confirmed(&Messages::kExitWithoutSaving) || !DiscardChanges(false)) return false;
  gSettingsSaved = false;
  return true;
}

namespace {

// The bytes of each store that a question holds, suppressed or not.
std::vector<std::vector<bool>> FindQuestionBytes() {
  std::vector<std::vector<bool>> held(gCurrentCache.size());
  ForEachLiveControl([&](const CONTROL_INFO& control) {
    const uint32_t id = control.VariableId;
    if (id >= held.size() || !control.IfrOp) return;
    const uint32_t offset = GetIfrVarOffset(control);
    const size_t width = GetQuestionBytes(control, ByteSpan(gCurrentCache[id])).size();
    if (offset == kNoStorageOffset || width == 0) return;
    if (held[id].size() < offset + width) held[id].resize(offset + width);
    std::fill_n(held[id].begin() + offset, width, true);
  });
  return held;
}

// A settings store that a save writes whole: not the engine's own orders and language, nor a status record.
bool IsSettingsStore(uint32_t id) {
  const VARIABLE_INFO* info = GetVariableInfo(id);
  return info && !IsEngineVariable(id, *info) && !info->Has(kVariableNeverSaved) && !info->Has(kVariableCacheOnly);
}

// Loading values changes questions only. A byte of a settings store that no question holds is no setting: the board's
// hook refills its security device's state fields after the defaults, and what it wrote there would be saved although
// no row of the save page holds it.
void KeepBytesThatNoQuestionHolds(const VARIABLE_CACHE& before) {
  const std::vector<std::vector<bool>> held = FindQuestionBytes();
  for (uint32_t id = 0; id < before.size() && id < gCurrentCache.size(); ++id) {
    if (!IsSettingsStore(id)) continue;
    Buffer& now = gCurrentCache[id];
    const size_t size = std::min(now.size(), before[id].size());
    for (size_t offset = 0; offset < size; ++offset) {
      if (offset >= held[id].size() || !held[id][offset]) now[offset] = before[id][offset];
    }
  }
}

}  // namespace

void LoadValuesFromCache(const VARIABLE_CACHE& source, const MessageTemplate* confirm) {
  if (!Confirmed(confirm)) return;
  const CurrentBootOptionKeeper current_option;
  VARIABLE_CACHE before;
  before.reserve(gCurrentCache.size());
  for (const Buffer& entry : gCurrentCache) before.push_back(Buffer::CopyOf(entry));
  {
    const ScopedValue in_callback(gInFormCallback, true);
    const ScopedValue loading(gLoadingValues, true);
    ForEachLiveControl([&](const CONTROL_INFO& control) { LoadControlValue(source, control); });
    SignalProtocolEvent(ENGINE_EVENT_AFTER_LOAD_VALUES);
  }
  DebugPrint("Setup: the values were loaded from another cache\n");
  current_option.Restore();
  gSettingsModified = true;
  CallHook(HOOK_AFTER_LOAD_VALUES);
  KeepBytesThatNoQuestionHolds(before);
  RedrawTextSetup();
}
