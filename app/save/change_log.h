// The settings changed since setup was entered, or since what their drivers last gave, and the variable that keeps
// those of the last save.
#pragma once

#include <string>
#include <vector>

#include "engine/settings/save.h"
#include "engine/settings/variable_cache.h"
#include "platform/uefi/hii.h"

using ChangeLines = std::vector<std::u16string>;

// One line "prompt [old]->[new]" for each, in the order of the pages. Equal lines are given once.
ChangeLines BuildChangeLog();

// The changed settings with their lines, as a save is about to write them.
struct ListedChange {
  const CONTROL_INFO* control;  // only compared with the settings after the save
  std::u16string line;
};
std::vector<ListedChange> ListChanges();

// Tells the debug log that a save begins, with each change as "Setup: saving <line> | <store> <GUID> <id> <offset>
// <bytes>", the bytes of the new value in hexadecimal. A check from outside holds the store against this.
void LogSaveBegins(const std::vector<ListedChange>& changes);
// At the end, once the box is closed: whether setup leaves now or stays.
void LogSaveEnded(bool leaves);
// "Setup: the user set <prompt> | <id> <offset> <bytes> <accepted or refused>", with what the cache holds after the
// question's owner heard of it.
void LogUserChange(const CONTROL_INFO& control, bool accepted);

// After a save: takes out the lines of the settings that it did not store: those whose values the stores of the
// variables in `unsaved` lack, those of questions without a store, and those whose stores read back another value,
// whatever told their drivers of the change. `listed` is what ListChanges gave before the save.
void LeaveOutUnsavedChanges(ChangeLines& lines, const std::vector<ListedChange>& listed,
                            const UnsavedVariables& unsaved);

// Replaces BiosEventLog with the time and the lines. Without lines it stays as it is; a store that refuses the new log
// keeps the old one, and the log's name joins `unsaved`.
void StoreChangeLog(const ChangeLines& lines, UnsavedVariables& unsaved);
// The time comes first. Empty when nothing is stored.
ChangeLines ReadStoredChangeLog();
