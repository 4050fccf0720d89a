// malloc and new, on the firmware's pool. A pool call costs about a thousand instructions and a page of the setup makes
// tens of thousands, so small blocks are cut from slabs and recycled by size. Notify functions may allocate and free
// whatever they interrupt.
#include "platform/runtime/heap.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/base/memory_reserve.h"
#include "platform/runtime/fatal.h"
#include "platform/uefi/services.h"
#include "platform/uefi/status_code.h"

namespace {

// The compiler counts on 16-byte alignment; the pool gives 8.
constexpr size_t kAlignment = 16;

constexpr size_t kLargestSmallBlock = 1024;
constexpr size_t kSlabSize = 64 * 1024;

struct BlockHeader {
  void* pool_block;  // null for a part of a slab
  size_t size;
};
static_assert(sizeof(BlockHeader) == kAlignment);

BlockHeader* HeaderOf(void* block) { return static_cast<BlockHeader*>(block) - 1; }

void* TakeFromPool(size_t size) {
  size_t total = 0;
  void* pool_block = nullptr;
  if (__builtin_add_overflow(size, sizeof(BlockHeader) + kAlignment, &total)) return nullptr;
  if (EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, total, &pool_block))) return nullptr;
  const uintptr_t aligned = (reinterpret_cast<uintptr_t>(pool_block) + kAlignment - 1) & ~(kAlignment - 1);
  auto* header = reinterpret_cast<BlockHeader*>(aligned);
  *header = {pool_block, size};
  return header + 1;
}

class SmallBlocks {
 public:
  // Null when it has interrupted another Take, or memory is short.
  void* Take(size_t size) {
    if (taking_.exchange(true)) return nullptr;
    void* block = Reuse(UnitsOf(size));
    if (!block) block = Cut(UnitsOf(size));
    taking_ = false;
    if (block) *HeaderOf(block) = {nullptr, size};
    return block;
  }

  // Every block dies with its slab.
  void Release() {
    while (Slab* slab = slab_) {
      slab_ = slab->previous;
      gBS->FreePool(HeaderOf(slab)->pool_block);
    }
    slab_left_ = 0;
    for (std::atomic<FreeBlock*>& list : free_) list = nullptr;
  }

  void Give(void* block) {
    std::atomic<FreeBlock*>& list = free_[UnitsOf(HeaderOf(block)->size)];
    auto* freed = new (block) FreeBlock{list};
    while (!list.compare_exchange_weak(freed->next, freed)) continue;
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };

  static size_t UnitsOf(size_t size) { return std::max<size_t>((size + kAlignment - 1) / kAlignment, 1); }

  // An interruption can only add to the list, so a head that is still the same has the same successor.
  void* Reuse(size_t units) {
    FreeBlock* block = free_[units];
    while (block && !free_[units].compare_exchange_weak(block, block->next)) continue;
    return block;
  }

  // Blocks are cut from a slab's end; its start links it to the slab before.
  void* Cut(size_t units) {
    const size_t length = sizeof(BlockHeader) + units * kAlignment;
    if (slab_left_ < length) {
      auto* slab = static_cast<Slab*>(TakeFromPool(kSlabSize));
      if (!slab) return nullptr;
      slab->previous = slab_;
      slab_ = slab;
      slab_left_ = kSlabSize - sizeof(Slab);
    }
    slab_left_ -= length;
    return reinterpret_cast<uint8_t*>(slab_) + sizeof(Slab) + slab_left_ + sizeof(BlockHeader);
  }

  struct alignas(kAlignment) Slab {
    Slab* previous;
  };

  std::atomic<bool> taking_ = false;
  std::atomic<FreeBlock*> free_[kLargestSmallBlock / kAlignment + 1] = {};
  Slab* slab_ = nullptr;
  size_t slab_left_ = 0;
};

constinit SmallBlocks gSmallBlocks;

void* TakeBlock(size_t size) {
  void* block = size <= kLargestSmallBlock ? gSmallBlocks.Take(size) : nullptr;
  return block ? block : TakeFromPool(size);
}

}  // namespace

void* malloc(size_t size) {
  return AllocateOrDrawOnReserve(size, [size] { return TakeBlock(size); });
}

void ReleaseHeap() { gSmallBlocks.Release(); }

void free(void* block) {
  if (!block) return;
  if (void* pool_block = HeaderOf(block)->pool_block) {
    gBS->FreePool(pool_block);
  } else {
    gSmallBlocks.Give(block);
  }
}

void* calloc(size_t count, size_t size) {
  size_t total = 0;
  void* block = __builtin_mul_overflow(count, size, &total) ? nullptr : malloc(total);
  return block ? memset(block, 0, total) : nullptr;
}

void* realloc(void* block, size_t size) {
  void* moved = malloc(size);
  if (!moved || !block) return moved;
  memcpy(moved, block, std::min(size, HeaderOf(block)->size));
  free(block);
  return moved;
}

void* operator new(size_t size) {
  void* block = malloc(size);
  if (!block) StopMachine(EFI_SW_EC_OUT_OF_RESOURCES, "out of memory");
  return block;
}

const std::nothrow_t std::nothrow{};

void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return malloc(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return malloc(size); }
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
void operator delete[](void* block, size_t) noexcept { free(block); }
