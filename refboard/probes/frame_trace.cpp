// An interface reads the keyboard once in each pass of its loop, so what is drawn between two reads is one frame.
#include "platform/base/debug.h"
#include "platform/base/pool.h"
#include "platform/base/protocol.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/key_code_input.h"
#include "refboard/probes/probes.h"

namespace refboard {
namespace {

// The functions that the two hooks stand in for. TraceFrames saves them, and each hook passes its
// call on to the saved one.
decltype(KEYCODE_INPUT_PROTOCOL::ReadKey) gReadKey;
decltype(EFI_GRAPHICS_OUTPUT_PROTOCOL::Blt) gBlt;

uint64_t gLastKey;
// Taken when a key read returns, so it marks where the next frame begins.
uint64_t gLastRead;
uint64_t gLastBlt;
uint64_t gPixels;

EFI_STATUS TracedBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL* output, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                     EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t from_x, size_t from_y, size_t to_x,
                     size_t to_y, size_t width, size_t height, size_t delta) {
  const EFI_STATUS status = gBlt(output, buffer, operation, from_x, from_y, to_x, to_y, width, height, delta);
  // Fills, copies within the screen and reads from it do not count as drawn pixels.
  if (operation == EfiBltBufferToVideo) {
    gPixels += width * height;
    // Stamped after the transfer, so the frame's ticks include its last one.
    gLastBlt = ReadTsc();
  }
  return status;
}

EFI_STATUS TracedReadKey(KEYCODE_INPUT_PROTOCOL* input, KEYCODE_KEY_DATA* key) {
  // Fetching and clearing in one step starts the next frame at zero. A pass that drew nothing logs
  // nothing.
  if (const uint64_t pixels = std::exchange(gPixels, 0)) {
    DebugPrint("board: frame pixels %u ticks %u since key %u free %u\n", pixels, gLastBlt - gLastRead,
               gLastBlt - gLastKey, FreeKibibytes());
  }
  const EFI_STATUS status = gReadKey(input, key);
  // Stamped after the log line is written, so the time spent on logging is not charged to the next
  // frame.
  gLastRead = ReadTsc();
  if (!EFI_ERROR(status)) gLastKey = gLastRead;
  return status;
}

}  // namespace

// Both protocols must be there before either is hooked, since a frame needs the drawing and the
// key read that ends it.
void TraceFrames() {
  auto* input = LocateProtocol<KEYCODE_INPUT_PROTOCOL>();
  auto* output = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  if (!input || !output) return;
  DebugPrint("board: free %u\n", FreeKibibytes());
  gReadKey = std::exchange(input->ReadKey, TracedReadKey);
  gBlt = std::exchange(output->Blt, TracedBlt);
}

}  // namespace refboard
