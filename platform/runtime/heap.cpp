// malloc and new, on the firmware's pool. The pool raises the task priority while it works, so notify functions may
// allocate whatever they interrupt.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/runtime/fatal.h"
#include "platform/uefi/services.h"
#include "platform/uefi/status_code.h"

namespace {

// The compiler counts on 16-byte alignment; the pool gives 8.
constexpr size_t kAlignment = 16;

struct BlockHeader {
  void* pool_block;
  size_t size;
};
static_assert(sizeof(BlockHeader) == kAlignment);

BlockHeader* HeaderOf(void* block) { return static_cast<BlockHeader*>(block) - 1; }

}  // namespace

void* malloc(size_t size) {
  size_t total = 0;
  void* pool_block = nullptr;
  if (__builtin_add_overflow(size, sizeof(BlockHeader) + kAlignment, &total)) return nullptr;
  if (EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, total, &pool_block))) return nullptr;
  const uintptr_t aligned = (reinterpret_cast<uintptr_t>(pool_block) + kAlignment - 1) & ~(kAlignment - 1);
  auto* header = reinterpret_cast<BlockHeader*>(aligned);
  *header = {pool_block, size};
  return header + 1;
}

void free(void* block) {
  if (block) gBS->FreePool(HeaderOf(block)->pool_block);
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
