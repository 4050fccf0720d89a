#include "app/save/change_log.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "app/entry/page_model.h"
#include "app/save/setting_texts.h"
#include "engine/forms/ifr_access.h"
#include "engine/hii/form_browser.h"
#include "engine/settings/save.h"
#include "engine/settings/variable_cache.h"
#include "engine/setup_data.h"
#include "engine/setup_ui.h"
#include "platform/base/debug.h"
#include "platform/base/format.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/request_variables.h"

namespace {

// Terminated texts, one behind the other.
constexpr char16_t kLogVariable[] = u"BiosEventLog";
constexpr size_t kMaxLineLength = 99;

// Where each variable's list starts from: what its driver last gave for a driver's store, and what the variable held
// when setup opened for the others.
VARIABLE_CACHE TakeBaseline() {
  VARIABLE_CACHE baseline(gCurrentCache.size());
  for (uint32_t id = 0; id < baseline.size(); ++id) {
    const ByteSpan from = IsDriverStore(id)            ? GetShownDriverStore(id)
                          : id < gEntrySnapshot.size() ? gEntrySnapshot[id]
                                                       : ByteSpan();
    if (!from.empty()) baseline[id] = Buffer::CopyOf(from);
  }
  return baseline;
}

std::optional<std::u16string> DescribeChange(const CONTROL_INFO& control, VARIABLE_CACHE& baseline) {
  const std::optional<std::u16string> before = GetSettingText(control, &baseline);
  const std::optional<std::u16string> now = GetSettingText(control);
  if (!before || !now || before == now) return std::nullopt;
  return Format(u"%s [%s]->[%s]", GetQuestionPrompt(control), *before, *now).substr(0, kMaxLineLength);
}

bool IsChangeLineKnown(const ChangeLines& lines, const std::u16string& line) {
  return std::ranges::find(lines, line) != lines.end();
}

std::string HexBytes(ByteSpan bytes) {
  std::string text;
  for (const uint8_t byte : bytes) text += Format("%02x", byte);
  return text;
}

std::u16string TimeStamp() {
  EFI_TIME now = {};
  gRT->GetTime(&now, nullptr);
  return Format(u"[%02d/%02d/%02d %02d:%02d:%02d]", now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second);
}

// A save writes the questions of every driver's form set, so every one of them is listed.
template <typename Visit>
void ForEachLoggedSetting(Visit visit) {
  for (const auto& page : gPages) {
    if (!HoldsListedSettings(*page)) continue;
    for (const CONTROL_INFO* control : page->Controls) {
      if (IsListedSetting(*control)) visit(*control);
    }
  }
}

// The plain variables of a form set that was published while setup ran hold, until a save, what they held then.
void RecordLaterStores() {
  while (gEntrySnapshot.size() < gCurrentCache.size()) {
    const auto id = static_cast<uint32_t>(gEntrySnapshot.size());
    gEntrySnapshot.push_back(IsDriverStore(id) ? Buffer() : NvramReadVariable(id));
  }
}

}  // namespace

void AdoptPublishedStore(uint32_t variable_id) {
  // Before setup's first snapshot, the snapshot takes it.
  if (gEntrySnapshot.empty() || variable_id >= gCurrentCache.size() || IsDriverStore(variable_id)) return;
  RecordLaterStores();
  gEntrySnapshot[variable_id] = Buffer::CopyOf(gCurrentCache[variable_id]);
}

std::vector<ListedChange> ListChanges() {
  RecordLaterStores();
  VARIABLE_CACHE baseline = TakeBaseline();
  std::vector<ListedChange> changes;
  ForEachLoggedSetting([&](const CONTROL_INFO& control) {
    if (std::optional<std::u16string> line = DescribeChange(control, baseline)) {
      changes.push_back({&control, std::move(*line)});
    }
  });
  return changes;
}

void LogSaveBegins(const std::vector<ListedChange>& changes) {
  DebugPrint("Setup: a save begins\n");
  for (const ListedChange& change : changes) {
    const CONTROL_INFO& control = *change.control;
    const VARIABLE_INFO* info = GetVariableInfo(control.VariableId);
    if (!info || control.VariableId >= gCurrentCache.size()) continue;
    DebugPrint("Setup: saving %s | %s %g %u %u %a\n", change.line, info->Name, info->Guid, control.VariableId,
               GetIfrVarOffset(control),
               HexBytes(GetQuestionBytes(control, ByteSpan(gCurrentCache[control.VariableId]))));
  }
}

void LogUserChange(const CONTROL_INFO& control, bool accepted) {
  const uint32_t id = control.VariableId;
  if (id >= gCurrentCache.size()) return;
  DebugPrint("Setup: the user set %s | %u %u %a %s\n", GetQuestionPrompt(control), id, GetIfrVarOffset(control),
             HexBytes(GetQuestionBytes(control, ByteSpan(gCurrentCache[id]))), accepted ? "accepted" : "refused");
}

void LogSaveEnded(bool leaves) { DebugPrint("Setup: the save ended, setup %s\n", leaves ? "leaves" : "stays"); }

ChangeLines BuildChangeLog() {
  ChangeLines lines;
  for (ListedChange& change : ListChanges()) {
    if (!IsChangeLineKnown(lines, change.line)) lines.push_back(std::move(change.line));
  }
  return lines;
}

// The save may have given the cache what the stores read back, so the lines are those made before it.
void LeaveOutUnsavedChanges(ChangeLines& lines, const std::vector<ListedChange>& listed,
                            const UnsavedVariables& unsaved) {
  const std::vector<const CONTROL_INFO*> lost =
      unsaved.empty() ? std::vector<const CONTROL_INFO*>() : FindUnsavedQuestions(unsaved);
  for (const ListedChange& change : listed) {
    if (!WasKeptByLastSave(*change.control) || std::ranges::find(lost, change.control) != lost.end()) {
      std::erase(lines, change.line);
    }
  }
}

void StoreChangeLog(const ChangeLines& lines, UnsavedVariables& unsaved) {
  if (lines.empty()) return;
  std::u16string block = TimeStamp() + u'\0';
  for (const std::u16string& line : lines) block += line + u'\0';
  StoreBesideSettings(kLogVariable, kKoruVariableGuid, ElementBytes(block), unsaved);
}

ChangeLines ReadStoredChangeLog() {
  const Buffer data = GetVariableData(kLogVariable, kKoruVariableGuid);
  const std::span<const char16_t> block = data.AsArray<char16_t>();
  ChangeLines lines;
  for (auto start = block.begin(); start != block.end();) {
    const auto end = std::find(start, block.end(), u'\0');
    lines.emplace_back(start, end);
    start = end == block.end() ? end : end + 1;
  }
  return lines;
}
