// Owners of the firmware's pool memory. Whatever has a size that comes from outside is allocated here, where failure
// is an empty result; `new` and the standard containers stop the machine instead.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "platform/uefi/services.h"

using ByteSpan = std::span<const uint8_t>;
using MutableByteSpan = std::span<uint8_t>;

// The bytes of one object.
template <typename T>
ByteSpan BytesOf(const T& object) {
  static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>);
  return {reinterpret_cast<const uint8_t*>(&object), sizeof(T)};
}

template <typename T>
MutableByteSpan MutableBytesOf(T& object) {
  static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>);
  return {reinterpret_cast<uint8_t*>(&object), sizeof(T)};
}

// The bytes of a string's, vector's or span's elements.
template <typename Range>
ByteSpan ElementBytes(const Range& range) {
  return {reinterpret_cast<const uint8_t*>(range.data()), range.size() * sizeof(*range.data())};
}

// Zeroes memory even where the compiler sees that nobody reads it again.
void WipeMemory(void* memory, size_t size);

struct PoolDeleter {
  void operator()(const void* block) const { gBS->FreePool(const_cast<void*>(block)); }
};

template <typename T>
using PoolPtr = std::unique_ptr<T, PoolDeleter>;

// Lets a firmware call fill an owner: `GetThing(this, Out(thing))`. The owner has the block when the statement ends.
template <typename T, typename Deleter>
class Out {
 public:
  explicit Out(std::unique_ptr<T, Deleter>& owner) : owner_(owner) {}
  ~Out() { owner_.reset(raw_); }
  operator std::remove_extent_t<T>**() { return &raw_; }
  operator void**() requires(!std::is_void_v<T>) { return reinterpret_cast<void**>(&raw_); }

 private:
  std::unique_ptr<T, Deleter>& owner_;
  std::remove_extent_t<T>* raw_ = nullptr;
};

// A terminated copy for another driver to free, or null.
PoolPtr<char16_t[]> CopyToPool(std::u16string_view text);

// A pool block that knows its size. It is false when there is no block; a block of no bytes is true.
class Buffer {
 public:
  Buffer() = default;
  Buffer(Buffer&& other) noexcept : block_(std::move(other.block_)), size_(std::exchange(other.size_, 0)) {}
  Buffer& operator=(Buffer&& other) noexcept {
    block_ = std::move(other.block_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  // Zero-filled.
  static Buffer Allocate(size_t size);
  static Buffer AllocateUninitialized(size_t size);
  static Buffer CopyOf(ByteSpan bytes);
  static Buffer Adopt(void* block, size_t size);

  // Keeps the contents and zero-fills what is added. On failure nothing changes.
  [[nodiscard]] bool Resize(size_t size);
  // Hands the block to someone who will free it.
  [[nodiscard]] uint8_t* Release();

  explicit operator bool() const { return block_ != nullptr; }
  uint8_t* data() { return block_.get(); }
  const uint8_t* data() const { return block_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint8_t* begin() { return data(); }
  uint8_t* end() { return data() + size_; }
  const uint8_t* begin() const { return data(); }
  const uint8_t* end() const { return data() + size_; }
  uint8_t& operator[](size_t index) { return block_[index]; }
  const uint8_t& operator[](size_t index) const { return block_[index]; }

  // The block as one record, or null when it is too short.
  template <typename T>
  T* As() {
    return size_ >= sizeof(T) ? reinterpret_cast<T*>(data()) : nullptr;
  }
  template <typename T>
  const T* As() const {
    return size_ >= sizeof(T) ? reinterpret_cast<const T*>(data()) : nullptr;
  }

  // The block as whole elements.
  template <typename T>
  std::span<T> AsArray() {
    return {reinterpret_cast<T*>(data()), size_ / sizeof(T)};
  }
  template <typename T>
  std::span<const T> AsArray() const {
    return {reinterpret_cast<const T*>(data()), size_ / sizeof(T)};
  }

 private:
  PoolPtr<uint8_t[]> block_;
  size_t size_ = 0;
};

// Many services fill a caller's block, or say with EFI_BUFFER_TOO_SMALL how many bytes they need. What they give can
// grow between that answer and the next call, when a driver publishes more in the meantime: the block then takes the
// new size and the call is made again, a few times at most. `read(size_t* size, void* block)` calls the service. The
// first call gets a block of `size` bytes (none, a size query, for 0); `room` zeroed bytes follow each block, for a
// terminator. After a success the block has the size that the service gave.
template <typename Read>
EFI_STATUS ReadGrowing(Buffer& block, size_t size, Read read, size_t room = 0) {
  constexpr int kCalls = 4;
  block = size ? Buffer::Allocate(size + room) : Buffer();
  if (size && !block) return EFI_OUT_OF_RESOURCES;
  EFI_STATUS status = read(&size, block.data());
  for (int calls = 1; status == EFI_BUFFER_TOO_SMALL && calls < kCalls; ++calls) {
    block = Buffer::Allocate(size + room);
    if (!block) return EFI_OUT_OF_RESOURCES;
    status = read(&size, block.data());
  }
  if (!EFI_ERROR(status) && size < block.size()) static_cast<void>(block.Resize(size));
  return status;
}

// A buffer for passwords: it wipes itself when it lets go of its block.
class SecretBuffer : private Buffer {
 public:
  SecretBuffer() = default;
  explicit SecretBuffer(Buffer buffer) : Buffer(std::move(buffer)) {}
  SecretBuffer(SecretBuffer&&) = default;
  SecretBuffer& operator=(SecretBuffer&& other) noexcept {
    Wipe();
    Buffer::operator=(std::move(other));
    return *this;
  }
  ~SecretBuffer() { Wipe(); }

  static SecretBuffer Allocate(size_t size) { return SecretBuffer(Buffer::Allocate(size)); }
  static SecretBuffer CopyOf(ByteSpan bytes) { return SecretBuffer(Buffer::CopyOf(bytes)); }

  void Wipe() { WipeMemory(data(), size()); }

  using Buffer::As;
  using Buffer::AsArray;
  using Buffer::begin;
  using Buffer::data;
  using Buffer::empty;
  using Buffer::end;
  using Buffer::size;
  using Buffer::operator bool;
  using Buffer::operator[];
};
