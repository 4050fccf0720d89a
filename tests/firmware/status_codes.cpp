#include "tests/firmware/status_codes.h"

#include <cstdio>
#include <cstdlib>

#include "tests/firmware/firmware.h"

namespace fake {

void StatusCodes::Connect() {
  protocol_.ReportStatusCode = [](uint32_t type, uint32_t value, uint32_t, const EFI_GUID*,
                                  const EFI_STATUS_CODE_DATA* data) {
    StatusCodes& self = Firmware().status_codes;
    if (type != EFI_DEBUG_CODE) {
      self.reported.push_back({type, value});
    } else if (data && data->Type == EFI_STATUS_CODE_STRING_DATA::kGuid) {
      const char* text = reinterpret_cast<const EFI_STATUS_CODE_STRING_DATA*>(data)->Ascii;
      self.log += text;
      if (std::getenv("KORU_TEST_LOG")) std::fputs(text, stderr);
    }
    return EFI_SUCCESS;
  };
  Firmware().protocols.Install(&protocol_);
}

}  // namespace fake
