// The bounded cursor through which all outside bytes are read. A read that does not fit gives nothing and leaves the
// cursor where it was.
#pragma once

#include <cstring>
#include <optional>
#include <string>

#include "platform/base/pool.h"

class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(ByteSpan bytes) : bytes_(bytes) {}

  size_t Position() const { return position_; }
  size_t Remaining() const { return bytes_.size() - position_; }
  bool AtEnd() const { return Remaining() == 0; }
  ByteSpan Rest() const { return bytes_.subspan(position_); }

  bool Seek(size_t position) {
    if (position > bytes_.size()) return false;
    position_ = position;
    return true;
  }

  bool Skip(size_t count) { return count <= Remaining() && Seek(position_ + count); }

  std::optional<ByteSpan> Bytes(size_t count) {
    if (!Skip(count)) return std::nullopt;
    return bytes_.subspan(position_ - count, count);
  }

  // A little-endian number or a record, at any alignment.
  template <typename T>
  std::optional<T> Peek() const {
    static_assert(std::is_trivially_copyable_v<T>);
    if (sizeof(T) > Remaining()) return std::nullopt;
    T value;
    std::memcpy(static_cast<void*>(&value), bytes_.data() + position_, sizeof(T));
    return value;
  }

  template <typename T>
  std::optional<T> Read() {
    auto value = Peek<T>();
    if (value) position_ += sizeof(T);
    return value;
  }

  std::optional<uint8_t> U8() { return Read<uint8_t>(); }
  std::optional<uint16_t> U16() { return Read<uint16_t>(); }
  std::optional<uint32_t> U32() { return Read<uint32_t>(); }
  std::optional<uint64_t> U64() { return Read<uint64_t>(); }
  std::optional<uint16_t> U16BigEndian();
  std::optional<uint32_t> U32BigEndian();

  // A little-endian number of up to eight bytes.
  std::optional<uint64_t> Unsigned(size_t width);

  // A text up to and past its terminator; nothing when the terminator is missing.
  std::optional<std::string> AsciiText();
  std::optional<std::u16string> Ucs2Text();

 private:
  template <typename Char>
  std::optional<std::basic_string<Char>> TerminatedText();

  ByteSpan bytes_;
  size_t position_ = 0;
};

template <typename T>
std::optional<T> ReadAt(ByteSpan bytes, size_t offset) {
  ByteReader reader(bytes);
  return reader.Seek(offset) ? reader.Peek<T>() : std::nullopt;
}

template <typename T>
bool WriteAt(MutableByteSpan bytes, size_t offset, const T& value) {
  if (offset > bytes.size() || sizeof(T) > bytes.size() - offset) return false;
  std::memcpy(bytes.data() + offset, &value, sizeof(T));
  return true;
}
