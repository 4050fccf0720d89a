// Setup drops keys that queue up behind one another, so a scenario types the next key only when the last is dealt with.
#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/uefi/key_code_input.h"
#include "refboard/probes/probes.h"

namespace refboard {
namespace {

decltype(KEYCODE_INPUT_PROTOCOL::ReadKey) gReadKey;

EFI_STATUS ReadAndTrace(KEYCODE_INPUT_PROTOCOL* input, KEYCODE_KEY_DATA* key) {
  static bool draining;
  const EFI_STATUS status = gReadKey(input, key);
  if (!EFI_ERROR(status)) draining = true;
  if (EFI_ERROR(status) && std::exchange(draining, false)) DebugPrint("board: key taken\n");
  return status;
}

}  // namespace

void WaitForFirstKey() {
  auto* input = LocateProtocol<KEYCODE_INPUT_PROTOCOL>();
  if (!input) return;
  DebugPrint("board: waiting for a key\n");
  size_t index = 0;
  gBS->WaitForEvent(1, &input->WaitForKey, &index);
}

void TraceKeys() {
  auto* input = LocateProtocol<KEYCODE_INPUT_PROTOCOL>();
  if (input) gReadKey = std::exchange(input->ReadKey, ReadAndTrace);
}

}  // namespace refboard
