// Notes which package lists gained, lost or changed their forms, until an event loop has time for them.
#pragma once

#include <vector>

#include "platform/uefi/types.h"

// All notifications for one handle. What it now holds is asked of the database when the change is applied, so neither
// their order nor their number matters.
struct PackageChange {
  EFI_HII_HANDLE handle;
  bool new_list;  // whatever the handle stood for before is gone
};

EFI_STATUS WatchFormPackages();
void StopWatchingFormPackages();

// Empties the queue; oldest first.
std::vector<PackageChange> TakePackageChanges();
