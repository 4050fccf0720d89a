#include "platform/base/protocol.h"

#include "platform/base/guards.h"
#include "platform/base/pool.h"

namespace {

std::vector<EFI_HANDLE> Search(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid) {
  size_t count = 0;
  PoolPtr<EFI_HANDLE[]> handles;
  if (EFI_ERROR(gBS->LocateHandleBuffer(type, guid, nullptr, &count, Out(handles)))) return {};
  return std::vector<EFI_HANDLE>(handles.get(), handles.get() + count);
}

}  // namespace

bool IsProtocolInstalled(const EFI_GUID& guid) {
  void* found = nullptr;
  return !EFI_ERROR(gBS->LocateProtocol(&guid, nullptr, &found));
}

bool HandleHasProtocol(EFI_HANDLE handle, const EFI_GUID& guid) {
  void* found = nullptr;
  return !EFI_ERROR(gBS->HandleProtocol(handle, &guid, &found));
}

std::vector<EFI_HANDLE> LocateHandles(const EFI_GUID& guid) { return Search(ByProtocol, &guid); }

std::vector<EFI_HANDLE> LocateAllHandles() { return Search(AllHandles, nullptr); }

EFI_EVENT WatchProtocol(const EFI_GUID& guid, EFI_EVENT_NOTIFY notify, void* context) {
  ScopedEvent event = ScopedEvent::Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, context);
  void* registration = nullptr;
  if (!event || EFI_ERROR(gBS->RegisterProtocolNotify(&guid, event.get(), &registration))) return nullptr;
  return event.Release();
}

void* FindConfigurationTable(const EFI_GUID& guid) {
  for (const auto& table : std::span(gST->ConfigurationTable, gST->NumberOfTableEntries)) {
    if (table.VendorGuid == guid) return table.VendorTable;
  }
  return nullptr;
}
