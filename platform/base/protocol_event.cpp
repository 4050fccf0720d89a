#include "platform/base/protocol_event.h"

#include "platform/uefi/services.h"

void SignalProtocolEvent(const EFI_GUID& event) {
  EFI_HANDLE handle = nullptr;
  if (EFI_ERROR(gBS->InstallProtocolInterface(&handle, &event, EFI_NATIVE_INTERFACE, nullptr))) return;
  gBS->UninstallProtocolInterface(handle, &event, nullptr);
}
