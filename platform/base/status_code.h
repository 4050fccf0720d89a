// Reports to the board's status-code protocol.
#pragma once

#include "platform/uefi/status_code.h"

// EFI_NOT_FOUND when the board has no such protocol.
EFI_STATUS ReportStatusCode(uint32_t type, uint32_t value, const EFI_STATUS_CODE_DATA* data = nullptr);
