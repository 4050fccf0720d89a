// Typed access to the handle database. A protocol's GUID is its `kGuid` unless one is passed.
#pragma once

#include <vector>

#include "platform/uefi/services.h"

// Null when no handle has it.
template <typename Protocol>
Protocol* LocateProtocol(const EFI_GUID& guid = Protocol::kGuid) {
  void* found = nullptr;
  return EFI_ERROR(gBS->LocateProtocol(&guid, nullptr, &found)) ? nullptr : static_cast<Protocol*>(found);
}

template <typename Protocol>
Protocol* HandleProtocol(EFI_HANDLE handle, const EFI_GUID& guid = Protocol::kGuid) {
  void* found = nullptr;
  return EFI_ERROR(gBS->HandleProtocol(handle, &guid, &found)) ? nullptr : static_cast<Protocol*>(found);
}

// These two also see a protocol whose interface is null.
bool IsProtocolInstalled(const EFI_GUID& guid);
bool HandleHasProtocol(EFI_HANDLE handle, const EFI_GUID& guid);

std::vector<EFI_HANDLE> LocateHandles(const EFI_GUID& guid);
std::vector<EFI_HANDLE> LocateAllHandles();

template <typename Protocol>
std::vector<EFI_HANDLE> LocateHandles() {
  return LocateHandles(Protocol::kGuid);
}

// A null handle becomes a new one.
template <typename Protocol>
EFI_STATUS InstallProtocol(EFI_HANDLE& handle, Protocol* instance, const EFI_GUID& guid = Protocol::kGuid) {
  return gBS->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE,
                                       const_cast<void*>(static_cast<const void*>(instance)));
}

template <typename Protocol>
EFI_STATUS InstallOnNewHandle(Protocol* instance, const EFI_GUID& guid = Protocol::kGuid) {
  EFI_HANDLE handle = nullptr;
  return InstallProtocol(handle, instance, guid);
}

template <typename Protocol>
EFI_STATUS UninstallProtocol(EFI_HANDLE handle, Protocol* instance, const EFI_GUID& guid = Protocol::kGuid) {
  return gBS->UninstallProtocolInterface(handle, &guid, const_cast<void*>(static_cast<const void*>(instance)));
}

// Has `notify` run at callback priority on each later arrival of a protocol. Returns the event, or null.
EFI_EVENT WatchProtocol(const EFI_GUID& guid, EFI_EVENT_NOTIFY notify, void* context = nullptr);

// A table of the system table's configuration list, or null.
void* FindConfigurationTable(const EFI_GUID& guid);
