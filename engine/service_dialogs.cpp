#include "engine/service_dialogs.h"

#include "platform/base/protocol.h"
#include "platform/uefi/console.h"
#include "platform/uefi/engine_service.h"

bool ShowServiceMessage(const std::u16string& title, const std::u16string& message) {
  const auto* service = LocateProtocol<ENGINE_SERVICE_PROTOCOL>();
  uint8_t choice = 0;
  if (service) service->ShowMessageBox(title.c_str(), message.c_str(), kBoxOk, &choice);
  return service != nullptr;
}

void ShowUnrecoverableError(const char16_t* message) {
  constexpr size_t kSecondsShown = 20;
  const auto* service = LocateProtocol<ENGINE_SERVICE_PROTOCOL>();
  EFI_EVENT timer = nullptr;
  if (service && !EFI_ERROR(service->ShowInfoBox(u" Unrecoverable Error", message, kSecondsShown, &timer))) return;
  if (gST->ConOut) gST->ConOut->OutputString(gST->ConOut, message);
}
