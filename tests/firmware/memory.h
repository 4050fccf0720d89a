// Pool and page allocation. Pool blocks come from the sanitizer's heap, so overruns and lost blocks are reported.
// The machine has a capacity, and its memory map shows what pool and pages leave of it as free.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>

#include "platform/uefi/services.h"
#include "tests/firmware/fault.h"

namespace fake {

class Memory {
 public:
  void Publish(EFI_BOOT_SERVICES& services);

  // Lets `successes` allocations through and fails the next, once.
  void FailAfter(size_t successes);
  // Every allocation for whose size this is true fails.
  std::function<bool(size_t size)> fail_if;
  size_t Failures() const { return failures_; }

  // What pool and pages may hold together; an allocation that would go beyond it fails.
  size_t capacity = size_t{1} << 30;
  // Pool and pages together, by the sizes asked for.
  size_t InUse() const { return in_use_; }
  // The next memory map that is read in full shows exactly this much free, and from then on the firmware gives no
  // more than that map shows.
  void LeaveFreeAtNextMap(size_t bytes) { free_at_next_map_ = bytes; }

  size_t LiveBlocks() const { return blocks_.size(); }
  size_t LiveBytes() const;
  size_t LivePages() const;
  bool AnyBlockContains(std::span<const uint8_t> bytes) const;

  // Blocks for the caller of a service to free; null when the allocation fails.
  void* Allocate(size_t size);
  void* Copy(const void* bytes, size_t size);
  char16_t* Copy(std::u16string_view text);
  void Free(void* block);

 private:
  bool Refuses(size_t size);
  EFI_STATUS AllocatePages(EFI_ALLOCATE_TYPE type, size_t pages, EFI_PHYSICAL_ADDRESS* address);
  EFI_STATUS FreePages(EFI_PHYSICAL_ADDRESS address, size_t pages);
  EFI_STATUS GetMap(size_t* size, EFI_MEMORY_DESCRIPTOR* map, size_t* key, size_t* stride, uint32_t* version);

  // Shared by all machines of a process, because the driver's globals outlive a machine.
  static std::unordered_map<uintptr_t, size_t>& blocks_;
  static std::map<EFI_PHYSICAL_ADDRESS, size_t>& pages_;
  static size_t in_use_;
  size_t failures_ = 0;
  std::optional<size_t> free_at_next_map_;
};

// The usual two-call protocol: reports the size needed, and copies when the caller's buffer has room.
EFI_STATUS CopyOut(const void* bytes, size_t needed, size_t* size, void* buffer);

uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace fake
