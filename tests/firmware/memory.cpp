/*
 * Provides the pool, page and memory map services, along with a few helpers for copying and
 * checksums. Pool blocks come from malloc and pages from mmap; both are entered in tables and
 * added to in_use_, which is measured against the capacity. Refuses decides on each request before
 * memory is taken, and is also where tests make allocations fail. GetMap invents a layout from the
 * same numbers, so the map agrees with what can still be allocated.
 */
#include "tests/firmware/memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tests/firmware/firmware.h"

namespace fake {
namespace {

constexpr size_t kLargestBlock = 256 << 20;
// Real pool memory is not zeroed, and nothing may rely on that.
constexpr uint8_t kGarbage = 0xAF;

EFI_STATUS AllocatePool(EFI_MEMORY_TYPE, size_t size, void** buffer) {
  RequireTpl(TPL_NOTIFY, "AllocatePool");
  if (!buffer) return EFI_INVALID_PARAMETER;
  *buffer = Firmware().memory.Allocate(size);
  return *buffer ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS FreePool(void* buffer) {
  RequireTpl(TPL_NOTIFY, "FreePool");
  Firmware().memory.Free(buffer);
  return EFI_SUCCESS;
}

EFI_STATUS CalculateCrc32(const void* data, size_t size, uint32_t* crc) {
  if (!data || !size || !crc) return EFI_INVALID_PARAMETER;
  *crc = Crc32({static_cast<const uint8_t*>(data), size});
  return EFI_SUCCESS;
}

}  // namespace

// Allocated and never destroyed, so blocks can still be freed while other static objects are being
// destroyed at exit.
std::unordered_map<uintptr_t, size_t>& Memory::blocks_ = *new std::unordered_map<uintptr_t, size_t>;
std::map<EFI_PHYSICAL_ADDRESS, size_t>& Memory::pages_ = *new std::map<EFI_PHYSICAL_ADDRESS, size_t>;
size_t Memory::in_use_ = 0;

void Memory::Publish(EFI_BOOT_SERVICES& services) {
  services.AllocatePool = AllocatePool;
  services.FreePool = FreePool;
  services.AllocatePages = [](EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE, size_t pages, EFI_PHYSICAL_ADDRESS* address) {
    return Firmware().memory.AllocatePages(type, pages, address);
  };
  services.FreePages = [](EFI_PHYSICAL_ADDRESS at, size_t pages) { return Firmware().memory.FreePages(at, pages); };
  services.GetMemoryMap = [](auto... arguments) { return Firmware().memory.GetMap(arguments...); };
  services.CalculateCrc32 = CalculateCrc32;
  services.CopyMem = [](void* to, const void* from, size_t size) {
    // Callers may pass overlapping ranges, hence memmove; with size zero the pointers may be null.
    if (size) std::memmove(to, from, size);
  };
  services.SetMem = [](void* to, size_t size, uint8_t value) { std::fill_n(static_cast<uint8_t*>(to), size, value); };
}

// Replaces any fail_if the test has set. After FailAfter(2) the calls see 0, 1 and 2: the first
// two pass, the third fails, and later ones pass because the count has moved on.
void Memory::FailAfter(size_t successes) {
  fail_if = [successes, seen = size_t{0}](size_t) mutable { return seen++ == successes; };
}

bool Memory::Refuses(size_t size) {
  // Capacity can be less than what is in use, since in_use_ is shared by all machines; the min
  // makes the room zero then instead of wrapping around. fail_if comes last and is not asked about
  // requests that are too large anyway, so FailAfter does not count those.
  const bool refuses =
      size > kLargestBlock || size > capacity - std::min(capacity, in_use_) || (fail_if && fail_if(size));
  failures_ += refuses;
  return refuses;
}

size_t Memory::LiveBytes() const {
  size_t total = 0;
  for (const auto& [block, size] : blocks_) total += size;
  return total;
}

size_t Memory::LivePages() const {
  size_t total = 0;
  for (const auto& [address, pages] : pages_) total += pages;
  return total;
}

// Searches pool blocks only, not pages. The keys are inverted addresses, which ~ turns back.
bool Memory::AnyBlockContains(std::span<const uint8_t> bytes) const {
  return std::any_of(blocks_.begin(), blocks_.end(), [&](const auto& block) {
    return memmem(reinterpret_cast<void*>(~block.first), block.second, bytes.data(), bytes.size()) != nullptr;
  });
}

void* Memory::Allocate(size_t size) {
  if (Refuses(size)) return nullptr;
  void* block = std::malloc(size);
  std::memset(block, kGarbage, size);
  // The inverted key keeps the table from holding a pointer to the block, which a leak checker
  // would take for a reference that is still in use.
  blocks_[Hidden(block)] = size;
  in_use_ += size;
  return block;
}

void* Memory::Copy(const void* bytes, size_t size) {
  void* block = Allocate(size);
  // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
  if (block && size) std::memcpy(block, bytes, size);
  return block;
}

// A view need not end in a null character, so a temporary string supplies it: "ab" takes 6 bytes.
char16_t* Memory::Copy(std::u16string_view text) {
  return static_cast<char16_t*>(Copy(std::u16string(text).c_str(), (text.size() + 1) * sizeof(char16_t)));
}

// Null is not in the table either, so freeing it is a fault as well.
void Memory::Free(void* block) {
  const auto found = blocks_.find(Hidden(block));
  if (found == blocks_.end()) Fault("FreePool of a block that was freed already or is not the pool's");
  in_use_ -= found->second;
  blocks_.erase(found);
  std::free(block);
}

// All pages lie below 4 GiB, which satisfies every AllocateMaxAddress that a table with 32-bit pointers asks for.
EFI_STATUS Memory::AllocatePages(EFI_ALLOCATE_TYPE type, size_t pages, EFI_PHYSICAL_ADDRESS* address) {
  RequireTpl(TPL_NOTIFY, "AllocatePages");
  if (!address || !pages) return EFI_INVALID_PARAMETER;
  if (type == AllocateAddress) return EFI_NOT_FOUND;
  // The page count is checked first, so that the multiplication cannot overflow.
  if (pages > kLargestBlock / EFI_PAGE_SIZE || Refuses(pages * EFI_PAGE_SIZE)) return EFI_OUT_OF_RESOURCES;
  const size_t size = pages * EFI_PAGE_SIZE;
  void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
  if (block == MAP_FAILED) return EFI_OUT_OF_RESOURCES;
  const auto start = reinterpret_cast<EFI_PHYSICAL_ADDRESS>(block);
  // The address passed in is the highest byte the block may use, so its last byte is compared, not
  // its end. Nothing has been counted yet, and unmapping is all there is to undo.
  if (type == AllocateMaxAddress && start + size - 1 > *address) {
    munmap(block, size);
    return EFI_OUT_OF_RESOURCES;
  }
  std::memset(block, kGarbage, size);
  pages_[*address = start] = pages;
  in_use_ += size;
  return EFI_SUCCESS;
}

EFI_STATUS Memory::FreePages(EFI_PHYSICAL_ADDRESS address, size_t pages) {
  RequireTpl(TPL_NOTIFY, "FreePages");
  const auto found = pages_.find(address);
  // Only a whole allocation can be given back, with the page count it was made with.
  if (found == pages_.end() || found->second != pages) Fault("FreePages of pages that are not allocated as such");
  pages_.erase(found);
  in_use_ -= pages * EFI_PAGE_SIZE;
  munmap(reinterpret_cast<void*>(address), pages * EFI_PAGE_SIZE);
  return EFI_SUCCESS;
}

// As on a PC: the first mebibyte reserved, then free memory on both sides of what is in use. The descriptors are wider
// than the structure, as real firmware makes them.
EFI_STATUS Memory::GetMap(size_t* size, EFI_MEMORY_DESCRIPTOR* map, size_t* key, size_t* stride, uint32_t* version) {
  struct Descriptor {
    EFI_MEMORY_DESCRIPTOR range;
    uint64_t reserved;
  };
  constexpr uint64_t kFirstMebibyte = 0x100000;
  constexpr uint64_t kAttributes = 0xF;  // uncached, write-combining, -through and -back
  constexpr size_t kMapSize = 4 * sizeof(Descriptor);
  // Only a call that will really deliver the map uses up the request. A caller asks for the size
  // first and then allocates its buffer; by waiting, the new capacity includes that buffer.
  if (size && map && *size >= kMapSize && free_at_next_map_) {
    capacity = in_use_ + *std::exchange(free_at_next_map_, std::nullopt);
  }
  // Free memory is rounded down to pages and used memory up. With 5000 bytes in use and 20480
  // free, that is 2 used and 5 free pages: 2 free from 0x100000, the used ones from 0x102000, and
  // 3 free from 0x104000.
  const uint64_t free_pages = (capacity - std::min(capacity, in_use_)) / EFI_PAGE_SIZE;
  const uint64_t used_pages = (in_use_ + EFI_PAGE_SIZE - 1) / EFI_PAGE_SIZE;
  const uint64_t low_pages = free_pages / 2;
  const uint64_t used_start = kFirstMebibyte + low_pages * EFI_PAGE_SIZE;
  const uint64_t high_start = used_start + used_pages * EFI_PAGE_SIZE;
  const Descriptor ranges[] = {
      {{EfiReservedMemoryType, 0, 0, kFirstMebibyte / EFI_PAGE_SIZE, 0}, 0},
      {{EfiConventionalMemory, kFirstMebibyte, 0, low_pages, kAttributes}, 0},
      {{EfiBootServicesData, used_start, 0, used_pages, kAttributes}, 0},
      {{EfiConventionalMemory, high_start, 0, free_pages - low_pages, kAttributes}, 0},
  };
  static_assert(sizeof ranges == kMapSize);
  if (key) *key = 1;
  if (stride) *stride = sizeof(Descriptor);
  if (version) *version = 1;
  return CopyOut(ranges, sizeof ranges, size, map);
}

EFI_STATUS CopyOut(const void* bytes, size_t needed, size_t* size, void* buffer) {
  if (!size) return EFI_INVALID_PARAMETER;
  // Stores the needed size whatever happens, and compares the size the caller had given: 0 for 192
  // needed bytes leaves 192 and returns EFI_BUFFER_TOO_SMALL.
  if (std::exchange(*size, needed) < needed) return EFI_BUFFER_TOO_SMALL;
  if (!needed) return EFI_SUCCESS;
  if (!buffer) return EFI_INVALID_PARAMETER;
  std::memcpy(buffer, bytes, needed);
  return EFI_SUCCESS;
}

// The bitwise form of the CRC that both UEFI and PNG use, lowest bit first. No bytes give 0.
uint32_t Crc32(std::span<const uint8_t> bytes) {
  constexpr uint32_t kPolynomial = 0xEDB88320;
  uint32_t crc = ~0u;
  for (uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? kPolynomial : 0);
  }
  return ~crc;
}

}  // namespace fake
