#include "platform/base/memory_reserve.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <span>
#include <utility>

#include "platform/base/byte_reader.h"
#include "platform/base/pool.h"
#include "platform/uefi/services.h"

namespace {

// In pieces, so that a firmware whose free memory is cut up can still give it.
constexpr size_t kPiecePages = 256;
constexpr size_t kPieceBytes = kPiecePages * EFI_PAGE_SIZE;
constexpr size_t kMostPieces = 256;

size_t PiecesFor(size_t bytes) { return (bytes + kPieceBytes - 1) / kPieceBytes; }

struct Pieces {
  // False, with none kept, when the firmware refuses one of them.
  bool Take(size_t count) {
    if (count > kMostPieces) return false;
    for (; taken < count; ++taken) {
      if (EFI_ERROR(gBS->AllocatePages(AllocateAnyPages, EfiBootServicesData, kPiecePages, &addresses[taken]))) {
        Free();
        return false;
      }
    }
    return true;
  }

  void Free() {
    for (const EFI_PHYSICAL_ADDRESS address : std::span(addresses).first(taken)) gBS->FreePages(address, kPiecePages);
    taken = 0;
  }

  EFI_PHYSICAL_ADDRESS addresses[kMostPieces] = {};
  size_t taken = 0;
};

// From the memory map: every free range, however small. Zero when the map cannot be read.
size_t FreeBytes() {
  // The block for the map may add a descriptor or two to it.
  constexpr size_t kRoomToGrow = 8 * sizeof(EFI_MEMORY_DESCRIPTOR);
  size_t size = 0, key = 0, stride = 0;
  uint32_t version = 0;
  gBS->GetMemoryMap(&size, nullptr, &key, &stride, &version);
  size += kRoomToGrow;
  Buffer map = Buffer::AllocateUninitialized(size);
  if (!map || EFI_ERROR(gBS->GetMemoryMap(&size, reinterpret_cast<EFI_MEMORY_DESCRIPTOR*>(map.data()), &key, &stride,
                                          &version))) {
    return 0;
  }
  if (stride < sizeof(EFI_MEMORY_DESCRIPTOR)) return 0;
  size_t free_pages = 0;
  ByteReader reader(ByteSpan(map.data(), std::min(size, map.size())));
  while (const auto bytes = reader.Bytes(stride)) {
    EFI_MEMORY_DESCRIPTOR range;
    memcpy(&range, bytes->data(), sizeof range);
    if (range.Type == EfiConventionalMemory) free_pages += range.NumberOfPages;
  }
  return free_pages * EFI_PAGE_SIZE;
}

Pieces gReserve;
size_t gReserveBytes = 0;
void (*gOnDrawn)() = nullptr;
// Taken by the one that gives the reserve back: an allocation in a notify function may interrupt another one.
std::atomic<bool> gHeld = false;
bool gLent = false;

}  // namespace

bool HoldMemoryReserve(size_t reserve, size_t beside, void (*on_drawn)()) {
  ReleaseMemoryReserve();
  if (FreeBytes() < reserve + beside || !gReserve.Take(PiecesFor(reserve))) return false;
  gReserveBytes = gReserve.taken * kPieceBytes;
  gOnDrawn = on_drawn;
  gHeld = true;
  return true;
}

void ReleaseMemoryReserve() {
  gLent = false;
  gOnDrawn = nullptr;
  if (gHeld.exchange(false)) gReserve.Free();
}

void LendMemoryReserve() {
  if (!gHeld.exchange(false)) return;
  gReserve.Free();
  gLent = true;
}

void TakeBackMemoryReserve() {
  if (!std::exchange(gLent, false)) return;
  if (gReserve.Take(gReserveBytes / kPieceBytes)) {
    gHeld = true;
  } else if (auto* on_drawn = std::exchange(gOnDrawn, nullptr)) {
    on_drawn();
  }
}

bool DrawOnMemoryReserve(size_t size) {
  if (size > gReserveBytes || !gHeld.exchange(false)) return false;
  gReserve.Free();
  if (auto* on_drawn = std::exchange(gOnDrawn, nullptr)) on_drawn();
  return true;
}
