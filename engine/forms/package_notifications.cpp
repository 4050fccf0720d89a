#include "engine/forms/package_notifications.h"

#include <algorithm>
#include <vector>

#include "engine/forms/dynamic_pages.h"
#include "engine/hii/hii_protocols.h"
#include "platform/base/guards.h"

namespace {

std::vector<EFI_HANDLE> gRegistrations;
std::vector<PackageChange> gChanges;

// Drivers also change their forms from notify functions, which interrupt whoever is using the queue.
EFI_TPL QueuePriority() { return std::max(CurrentTpl(), TPL_NOTIFY); }

// Runs inside the database's own call, while the package list is only half changed.
EFI_STATUS PackageNotification(uint8_t, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER*, EFI_HII_HANDLE handle,
                               size_t type) {
  const ScopedTpl lock(QueuePriority());
  auto change = std::ranges::find(gChanges, handle, &PackageChange::handle);
  if (change == gChanges.end()) change = gChanges.insert(change, {handle, false});
  change->new_list |= type == EFI_HII_DATABASE_NOTIFY_NEW_PACK;
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS WatchFormPackages() {
  if (const EFI_STATUS status = LocateHiiProtocols(); EFI_ERROR(status)) return status;
  for (size_t type :
       {EFI_HII_DATABASE_NOTIFY_NEW_PACK, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK, EFI_HII_DATABASE_NOTIFY_ADD_PACK}) {
    EFI_HANDLE registration = nullptr;
    const EFI_STATUS status = gHiiDatabase->RegisterPackageNotify(gHiiDatabase, EFI_HII_PACKAGE_FORMS, nullptr,
                                                                  PackageNotification, type, &registration);
    if (EFI_ERROR(status)) return status;
    gRegistrations.push_back(registration);
  }
  return EFI_SUCCESS;
}

void StopWatchingFormPackages() {
  for (EFI_HANDLE registration : std::exchange(gRegistrations, {})) {
    gHiiDatabase->UnregisterPackageNotify(gHiiDatabase, registration);
  }
  DropPackageNotifications();
}

std::vector<PackageChange> TakePackageChanges() {
  const ScopedTpl lock(QueuePriority());
  return std::exchange(gChanges, {});
}

void DropPackageNotifications() { TakePackageChanges(); }
