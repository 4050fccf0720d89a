// What is left of the firmware's memory, seen from outside the driver: pool, pages and the driver's heap together.
#include <algorithm>
#include <utility>

#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/uefi/boot_flow.h"
#include "platform/uefi/key_code_input.h"
#include "refboard/probes/probes.h"

namespace refboard {
namespace {

decltype(EFI_BOOT_SERVICES::AllocatePool) gAllocatePool;
decltype(EFI_BOOT_SERVICES::AllocatePages) gAllocatePages;
decltype(KEYCODE_INPUT_PROTOCOL::ReadKey) gReadKey;
uint64_t gLeastFree = UINT64_MAX;
uint64_t gLeastLogged = UINT64_MAX;

// The least free memory is reached right after some allocation, the firmware's own included, since they all go
// through the table.
void NoteFreeMemory() { gLeastFree = std::min(gLeastFree, FreeKibibytes()); }

EFI_STATUS NotedAllocatePool(EFI_MEMORY_TYPE type, size_t size, void** buffer) {
  const EFI_STATUS status = gAllocatePool(type, size, buffer);
  NoteFreeMemory();
  return status;
}

EFI_STATUS NotedAllocatePages(EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE memory_type, size_t pages,
                              EFI_PHYSICAL_ADDRESS* memory) {
  const EFI_STATUS status = gAllocatePages(type, memory_type, pages, memory);
  NoteFreeMemory();
  return status;
}

// The log is written on the main line only, where no notify function can cut a line in two.
EFI_STATUS LogLeastAndReadKey(KEYCODE_INPUT_PROTOCOL* input, KEYCODE_KEY_DATA* key) {
  if (std::exchange(gLeastLogged, gLeastFree) != gLeastFree) DebugPrint("board: least free %u\n", gLeastFree);
  return gReadKey(input, key);
}

}  // namespace

uint64_t FreeKibibytes() {
  // Room for some 680 descriptors of the usual size.
  constexpr size_t kMapCapacity = 32 * 1024;
  static uint8_t map[kMapCapacity];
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
  return pages * (EFI_PAGE_SIZE / 1024);
}

void TraceLeastMemory() {
  auto* input = LocateProtocol<KEYCODE_INPUT_PROTOCOL>();
  if (!input) return;
  DebugPrint("board: free %u\n", FreeKibibytes());
  gAllocatePool = std::exchange(gBS->AllocatePool, NotedAllocatePool);
  gAllocatePages = std::exchange(gBS->AllocatePages, NotedAllocatePages);
  gReadKey = std::exchange(input->ReadKey, LogLeastAndReadKey);
}

void TraceFreeMemory() {
  WatchProtocol(kEventSetupReturned,
                [](EFI_EVENT, void*) { DebugPrint("board: free %u after setup\n", FreeKibibytes()); });
}

}  // namespace refboard
