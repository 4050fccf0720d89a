// Deleting options in setup. Like every other change it reaches the variable store only when the user saves.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/types.h"

// Legacy options cannot be deleted.
void DeleteBootOption(uint16_t number);
void DeleteDriverOption(uint16_t number);

// For a save: removes the variables of the deleted options. Returns the names of those that are still stored.
std::vector<std::u16string> CommitDeletedOptions();
// For a discard, before the cache is rebuilt: puts the deleted options back into their lists.
void RestoreDeletedOptions();
// For discovery, which reads the lists afresh.
void ForgetDeletedOptions();
