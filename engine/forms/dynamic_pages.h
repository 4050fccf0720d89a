// Fills the live tables from the setup data and the HII database, and keeps them in step with the database.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/pool.h"

// The form sets of other drivers that were parsed; mirrored in the DynamicPageCount variable.
inline uint64_t gDynamicPageCount = 0;

EFI_STATUS BuildDynamicPages();
// Also closes the refresh events and drops the cache entries of the variables that were added.
void FreeDynamicTables();

// What an event loop calls between its passes: applies the queued changes of the database and serves the refresh
// events. Does nothing inside a call to a driver. True when pages or values may have changed.
bool ApplyPackageNotifications();
void DropPackageNotifications();

// The steps of ApplyPackageNotifications. Removed pages keep their slots until FinishDynamicUpdate, so that a form
// set that comes straight back keeps its page numbers.
EFI_STATUS AddHiiHandlePages(EFI_HII_HANDLE handle);
void RemoveHiiHandlePages(EFI_HII_HANDLE handle);
EFI_STATUS FinishDynamicUpdate();

struct FormSetSummary {
  uint16_t form_set_class;
  uint16_t subclass;
  EFI_STRING_ID title;
  EFI_STRING_ID help;
};
// Of a handle whose form set is loaded.
std::optional<FormSetSummary> GetFormSetClass(EFI_HII_HANDLE handle);

// The package list of the `index`-th RAID driver; advances `index`. kOwnHiiHandle (all ones) when there is none.
EFI_HII_HANDLE FindHiiHandleByGuid(size_t& index);
