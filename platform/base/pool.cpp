#include "platform/base/pool.h"

#include <algorithm>
#include <cstring>

#include "platform/base/memory_reserve.h"

void WipeMemory(void* memory, size_t size) {
  auto* bytes = static_cast<volatile uint8_t*>(memory);
  for (size_t i = 0; i < size; ++i) bytes[i] = 0;
}

PoolPtr<char16_t[]> CopyToPool(std::u16string_view text) {
  Buffer copy = Buffer::Allocate((text.size() + 1) * sizeof(char16_t));
  if (!copy) return nullptr;
  std::copy(text.begin(), text.end(), copy.AsArray<char16_t>().begin());
  return PoolPtr<char16_t[]>(reinterpret_cast<char16_t*>(copy.Release()));
}

Buffer Buffer::AllocateUninitialized(size_t size) {
  void* block = AllocateOrDrawOnReserve(size, [size] {
    void* block = nullptr;
    return EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, std::max<size_t>(size, 1), &block)) ? nullptr : block;
  });
  return Adopt(block, size);
}

Buffer Buffer::Allocate(size_t size) {
  Buffer buffer = AllocateUninitialized(size);
  if (buffer) std::memset(buffer.data(), 0, size);
  return buffer;
}

Buffer Buffer::CopyOf(ByteSpan bytes) {
  Buffer buffer = AllocateUninitialized(bytes.size());
  if (buffer) std::copy(bytes.begin(), bytes.end(), buffer.data());
  return buffer;
}

Buffer Buffer::Adopt(void* block, size_t size) {
  Buffer buffer;
  buffer.block_.reset(static_cast<uint8_t*>(block));
  buffer.size_ = block ? size : 0;
  return buffer;
}

bool Buffer::Resize(size_t size) {
  if (block_ && size <= size_) {
    size_ = size;
    return true;
  }
  Buffer larger = Allocate(size);
  if (!larger) return false;
  std::copy(begin(), end(), larger.data());
  *this = std::move(larger);
  return true;
}

uint8_t* Buffer::Release() {
  size_ = 0;
  return block_.release();
}
