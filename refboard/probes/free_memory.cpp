// What is left of the firmware's memory, seen from outside the driver: pool, pages and the driver's heap together.
#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/uefi/boot_flow.h"
#include "refboard/probes/probes.h"

namespace refboard {

uint64_t FreeKibibytes() {
  static uint8_t map[0x8000];
  size_t size = sizeof map;
  size_t key = 0;
  size_t stride = 0;
  uint32_t version = 0;
  if (EFI_ERROR(gBS->GetMemoryMap(&size, reinterpret_cast<EFI_MEMORY_DESCRIPTOR*>(map), &key, &stride, &version)))
    return 0;
  uint64_t pages = 0;
  for (size_t offset = 0; offset < size; offset += stride) {
    const auto& range = *reinterpret_cast<const EFI_MEMORY_DESCRIPTOR*>(map + offset);
    if (range.Type == EfiConventionalMemory) pages += range.NumberOfPages;
  }
  return pages * 4;
}

void TraceFreeMemory() {
  WatchProtocol(kEventSetupReturned,
                [](EFI_EVENT, void*) { DebugPrint("board: free %u after setup\n", FreeKibibytes()); });
}

}  // namespace refboard
