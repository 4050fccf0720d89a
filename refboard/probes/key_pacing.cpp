// Setup drops keys that queue up behind one another, so a scenario types the next key only when the last is dealt with.
#include <utility>

#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/uefi/console.h"
#include "platform/uefi/key_code_input.h"
#include "refboard/probes/probes.h"

namespace refboard {
namespace {

decltype(KEYCODE_INPUT_PROTOCOL::ReadKey) gReadKey;
decltype(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::ReadKeyStroke) gReadKeyStroke;

// A reader has dealt with its keys when it finds none after one or more.
EFI_STATUS Trace(EFI_STATUS status, bool& draining) {
  if (!EFI_ERROR(status)) draining = true;
  if (EFI_ERROR(status) && std::exchange(draining, false)) DebugPrint("board: key taken\n");
  return status;
}

EFI_STATUS ReadAndTrace(KEYCODE_INPUT_PROTOCOL* input, KEYCODE_KEY_DATA* key) {
  static bool draining;
  return Trace(gReadKey(input, key), draining);
}

// Dialogs of the generic firmware's drivers, and loaders, read the console itself.
EFI_STATUS ReadStrokeAndTrace(EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input, EFI_INPUT_KEY* key) {
  static bool draining;
  return Trace(gReadKeyStroke(input, key), draining);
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
  if (gST->ConIn) gReadKeyStroke = std::exchange(gST->ConIn->ReadKeyStroke, ReadStrokeAndTrace);
}

}  // namespace refboard
