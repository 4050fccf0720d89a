#include "platform/base/protocol_event.h"

#include "platform/uefi/services.h"

void SignalProtocolEvent(const EFI_GUID& event) {
  EFI_HANDLE handle = nullptr;
  if (EFI_ERROR(gBS->InstallProtocolInterface(&handle, &event, EFI_NATIVE_INTERFACE, nullptr))) return;
  gBS->UninstallProtocolInterface(handle, &event, nullptr);
}

EFI_STATUS SignalEventGroup(const EFI_GUID& group) {
  EFI_EVENT event = nullptr;
  const EFI_STATUS status = gBS->CreateEventEx(
      EVT_NOTIFY_SIGNAL, TPL_CALLBACK, [](EFI_EVENT, void*) {}, nullptr, &group, &event);
  if (EFI_ERROR(status)) return status;
  gBS->SignalEvent(event);
  gBS->CloseEvent(event);
  return EFI_SUCCESS;
}
