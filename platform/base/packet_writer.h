// Builds a network frame or a part of one, in place. It may hold a password, so it wipes itself.
#pragma once

#include <algorithm>
#include <array>

#include "platform/base/pool.h"

class PacketWriter {
 public:
  static constexpr size_t kCapacity = 1514;  // An Ethernet frame.

  ~PacketWriter() { WipeMemory(bytes_.data(), size_); }

  // What does not fit is left out, and Overflowed() tells.
  PacketWriter& Bytes(ByteSpan bytes) {
    if (bytes.size() > kCapacity - size_) {
      overflowed_ = true;
    } else {
      std::ranges::copy(bytes, bytes_.begin() + size_);
      size_ += bytes.size();
    }
    return *this;
  }
  PacketWriter& U8(uint8_t value) { return Bytes(BytesOf(value)); }
  PacketWriter& U16BigEndian(uint16_t value) { return U8(value >> 8).U8(value); }

  bool Overflowed() const { return overflowed_; }
  uint8_t* data() { return bytes_.data(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  operator ByteSpan() const { return {bytes_.data(), size_}; }

 private:
  std::array<uint8_t, kCapacity> bytes_{};
  size_t size_ = 0;
  bool overflowed_ = false;
};
