#include "platform/base/byte_reader.h"

std::optional<uint16_t> ByteReader::U16BigEndian() {
  const auto value = U16();
  return value ? std::optional(__builtin_bswap16(*value)) : std::nullopt;
}

std::optional<uint32_t> ByteReader::U32BigEndian() {
  const auto value = U32();
  return value ? std::optional(__builtin_bswap32(*value)) : std::nullopt;
}

std::optional<uint64_t> ByteReader::Unsigned(size_t width) {
  const auto bytes = width <= sizeof(uint64_t) ? Bytes(width) : std::nullopt;
  if (!bytes) return std::nullopt;
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) value |= uint64_t{(*bytes)[i]} << (8 * i);
  return value;
}

template <typename Char>
std::optional<std::basic_string<Char>> ByteReader::TerminatedText() {
  const size_t start = position_;
  std::basic_string<Char> text;
  while (const auto character = Read<Char>()) {
    if (*character == 0) return text;
    text += *character;
  }
  position_ = start;
  return std::nullopt;
}

std::optional<std::string> ByteReader::AsciiText() { return TerminatedText<char>(); }

std::optional<std::u16string> ByteReader::Ucs2Text() { return TerminatedText<char16_t>(); }
