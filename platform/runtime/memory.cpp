// The C library's memory and string routines, for the compiler and the third-party libraries.
#include <cstddef>
#include <cstdint>

namespace {

// Sixteen bytes at any address.
using Chunk = uint8_t __attribute__((vector_size(16), aligned(1), may_alias));
constexpr size_t kChunksPerTurn = 8;
constexpr size_t kTurn = kChunksPerTurn * sizeof(Chunk);

// Drops const so that one helper serves both loads and stores.
Chunk& ChunkAt(const uint8_t* address) { return *reinterpret_cast<Chunk*>(const_cast<uint8_t*>(address)); }

}  // namespace

extern "C" {

// memmove relies on this copying from low addresses to high ones.
void* memcpy(void* destination, const void* source, size_t size) {
  auto* to = static_cast<uint8_t*>(destination);
  auto* from = static_cast<const uint8_t*>(source);
  // Three loops of falling width: 200 bytes go as one turn of 128, four chunks of 16 and 8 single
  // bytes.
  for (; size >= kTurn; size -= kTurn, to += kTurn, from += kTurn) {
#pragma GCC unroll 8
    // Each chunk is loaded whole before it is stored, so a destination even one byte below the
    // source never overwrites bytes still to be read.
    for (size_t i = 0; i < kTurn; i += sizeof(Chunk)) ChunkAt(to + i) = ChunkAt(from + i);
  }
  for (; size >= sizeof(Chunk); size -= sizeof(Chunk), to += sizeof(Chunk), from += sizeof(Chunk)) {
    ChunkAt(to) = ChunkAt(from);
  }
  while (size--) *to++ = *from++;
  return destination;
}

void* memmove(void* destination, const void* source, size_t size) {
  auto* to = static_cast<uint8_t*>(destination);
  auto* from = static_cast<const uint8_t*>(source);
  // Copying upwards is right unless the destination starts inside the source. Then the end must go
  // first: 40 bytes move as chunks at offsets 24 and 8, then bytes 7 down to 0.
  if (to <= from || to >= from + size) return memcpy(to, from, size);
  for (; size >= sizeof(Chunk); size -= sizeof(Chunk)) {
    ChunkAt(to + size - sizeof(Chunk)) = ChunkAt(from + size - sizeof(Chunk));
  }
  while (size--) to[size] = from[size];
  return destination;
}

void* memset(void* destination, int value, size_t size) {
  auto* to = static_cast<uint8_t*>(destination);
  // Adding a scalar to a zero vector puts it in all sixteen lanes. The cast keeps the low byte, so
  // 0x1FF fills with 0xFF.
  const Chunk filled = Chunk{} + static_cast<uint8_t>(value);
  for (; size >= kTurn; size -= kTurn, to += kTurn) {
#pragma GCC unroll 8
    for (size_t i = 0; i < kTurn; i += sizeof(Chunk)) ChunkAt(to + i) = filled;
  }
  for (; size >= sizeof(Chunk); size -= sizeof(Chunk), to += sizeof(Chunk)) ChunkAt(to) = filled;
  while (size--) *to++ = value;
  return destination;
}

int memcmp(const void* first, const void* second, size_t size) {
  auto* a = static_cast<const uint8_t*>(first);
  auto* b = static_cast<const uint8_t*>(second);
  for (size_t i = 0; i < size; ++i) {
    // Bytes compare as unsigned: 0x80 against 0x7F gives 1.
    if (a[i] != b[i]) return a[i] - b[i];
  }
  return 0;
}

void* memchr(const void* memory, int value, size_t size) {
  auto* bytes = static_cast<uint8_t*>(const_cast<void*>(memory));
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] == static_cast<uint8_t>(value)) return bytes + i;
  }
  return nullptr;
}

size_t strlen(const char* text) {
  size_t length = 0;
  while (text[length]) ++length;
  return length;
}

int strncmp(const char* first, const char* second, size_t limit) {
  for (size_t i = 0; i < limit; ++i) {
    // At a shared terminator the difference is 0, so equal strings end here without reading
    // further.
    if (first[i] != second[i] || !first[i]) return static_cast<uint8_t>(first[i]) - static_cast<uint8_t>(second[i]);
  }
  return 0;
}

int strcmp(const char* first, const char* second) { return strncmp(first, second, SIZE_MAX); }

char* strcpy(char* destination, const char* source) {
  // The extra byte carries the terminator.
  return static_cast<char*>(memcpy(destination, source, strlen(source) + 1));
}

char* strstr(const char* text, const char* wanted) {
  // An empty wanted string matches at once. Near the end of text, strncmp stops at the terminator,
  // so a longer wanted string reads nothing beyond it.
  for (const size_t length = strlen(wanted); strncmp(text, wanted, length) != 0; ++text) {
    if (!*text) return nullptr;
  }
  return const_cast<char*>(text);
}

}  // extern "C"
