#include "platform/base/status_code.h"

#include "platform/base/protocol.h"

EFI_STATUS ReportStatusCode(uint32_t type, uint32_t value, const EFI_STATUS_CODE_DATA* data) {
  const auto* listener = LocateProtocol<EFI_STATUS_CODE_RUNTIME_PROTOCOL>();
  return listener ? listener->ReportStatusCode(type, value, 0, nullptr, data) : EFI_NOT_FOUND;
}
