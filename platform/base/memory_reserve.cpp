#include "platform/base/memory_reserve.h"

#include <atomic>
#include <span>
#include <utility>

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

Pieces gReserve;
size_t gReserveBytes = 0;
void (*gOnDrawn)() = nullptr;
// Taken by the one that gives the reserve back: an allocation in a notify function may interrupt another one.
std::atomic<bool> gHeld = false;

}  // namespace

bool HoldMemoryReserve(size_t reserve, size_t beside, void (*on_drawn)()) {
  ReleaseMemoryReserve();
  if (!gReserve.Take(PiecesFor(reserve))) return false;
  Pieces check;
  const bool room_beside = check.Take(PiecesFor(beside));
  check.Free();
  if (!room_beside) {
    gReserve.Free();
    return false;
  }
  gReserveBytes = gReserve.taken * kPieceBytes;
  gOnDrawn = on_drawn;
  gHeld = true;
  return true;
}

void ReleaseMemoryReserve() {
  if (!gHeld.exchange(false)) return;
  gReserve.Free();
  gOnDrawn = nullptr;
}

bool DrawOnMemoryReserve(size_t size) {
  if (size > gReserveBytes || !gHeld.exchange(false)) return false;
  gReserve.Free();
  if (auto* on_drawn = std::exchange(gOnDrawn, nullptr)) on_drawn();
  return true;
}
