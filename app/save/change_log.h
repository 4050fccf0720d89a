// The settings changed since setup was entered, and the variable that keeps those of the last save.
#pragma once

#include <string>
#include <vector>

#include "engine/settings/save.h"

using ChangeLines = std::vector<std::u16string>;

// One line "prompt [old]->[new]" for each, in the order of the pages. Equal lines are given once.
ChangeLines BuildChangeLog();

// After a save: takes out the lines of the settings that it did not store, those whose values the stores of the
// variables in `unsaved` lack and those of questions without a store. Returns the prompts of the latter.
std::vector<std::u16string> LeaveOutUnsavedChanges(ChangeLines& lines, const UnsavedVariables& unsaved);

// Replaces BiosEventLog with the time and the lines. Without lines it stays as it is; a store that refuses the new log
// keeps the old one, and the log's name joins `unsaved`.
void StoreChangeLog(const ChangeLines& lines, UnsavedVariables& unsaved);
// The time comes first. Empty when nothing is stored.
ChangeLines ReadStoredChangeLog();
