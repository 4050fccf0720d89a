#include "platform/base/debug.h"

#include "platform/base/status_code.h"

void DebugWrite(const char* text) {
  using Record = EFI_STATUS_CODE_STRING_DATA;
  constexpr uint16_t kHeaderSize = sizeof(EFI_STATUS_CODE_DATA);
  const Record record{{kHeaderSize, sizeof(Record) - kHeaderSize, Record::kGuid}, Record::kAscii, text, 0};
  ReportStatusCode(EFI_DEBUG_CODE, EFI_SOFTWARE_DXE_BS_DRIVER, &record.DataHeader);
}
