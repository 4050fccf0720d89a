#include <string_view>

#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/hardware/instructions.h"
#include "platform/uefi/status_code.h"
#include "refboard/console/console.h"

namespace refboard {
namespace {

constexpr uint16_t kDebugPort = 0x402;

void Write(std::string_view text) {
  for (const char character : text) ExecuteWrite(RegisterSpace::Port, kDebugPort, 1, character);
}

EFI_STATUS Report(uint32_t type, uint32_t value, uint32_t, const EFI_GUID*, const EFI_STATUS_CODE_DATA* data) {
  using TextRecord = EFI_STATUS_CODE_STRING_DATA;
  if (data && data->Type == TextRecord::kGuid) {
    const auto& record = *reinterpret_cast<const TextRecord*>(data);
    if (record.StringType == TextRecord::kAscii) Write(record.Ascii);
  } else if (!data) {
    Write(Format("status code: type %08X value %08X\n", type, value));
  }
  return EFI_SUCCESS;
}

constexpr EFI_STATUS_CODE_RUNTIME_PROTOCOL kListener{Report};

}  // namespace

// The firmware's drivers found the firmware's own listener long ago and go on using it, as they must: ours is gone
// once an operating system runs.
void InstallDebugLog() {
  for (EFI_HANDLE handle : LocateHandles<EFI_STATUS_CODE_RUNTIME_PROTOCOL>()) {
    UninstallProtocol(handle, HandleProtocol<EFI_STATUS_CODE_RUNTIME_PROTOCOL>(handle));
  }
  InstallOnNewHandle(&kListener);
}

}  // namespace refboard
