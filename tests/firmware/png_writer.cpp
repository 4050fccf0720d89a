/*
 * Writes pixels as a PNG file without compressing them. SavePng lays out the rows, Store wraps
 * them as a zlib stream, and AppendChunk frames each part with its length and checksum.
 */
#include <algorithm>
#include <fstream>

#include "tests/firmware/graphics.h"
#include "tests/firmware/memory.h"

namespace fake {
namespace {

void AppendBigEndian(Bytes& bytes, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(value >> shift);
}

void AppendChunk(Bytes& file, std::string_view type, const Bytes& data) {
  AppendBigEndian(file, data.size());
  // The length counts the data alone, while the checksum covers type and data, so it starts behind
  // the length.
  const size_t start = file.size();
  file.insert(file.end(), type.begin(), type.end());
  file.insert(file.end(), data.begin(), data.end());
  AppendBigEndian(file, Crc32(std::span(file).subspan(start)));
}

// A zlib stream of stored blocks.
Bytes Store(const Bytes& data) {
  constexpr size_t kLargestBlock = 0xFFFF;
  constexpr uint32_t kAdlerModulus = 65521;
  Bytes stream = {0x78, 0x01};
  // A stored block holds at most 65535 bytes. 70000 bytes become one such block and a last one of
  // 4465, whose header is 01 71 11 8E EE: last flag, length, inverted length, low bytes first.
  for (size_t start = 0; start < data.size(); start += kLargestBlock) {
    const size_t size = std::min(kLargestBlock, data.size() - start);
    const bool last = start + size == data.size();
    for (size_t byte : {size_t{last}, size, size >> 8, ~size, ~size >> 8}) stream.push_back(byte);
    stream.insert(stream.end(), data.begin() + start, data.begin() + start + size);
  }
  uint32_t low = 1, high = 0;
  for (uint8_t byte : data) {
    // Reduced at each byte, so both sums fit the 16 bits they get in the checksum.
    low = (low + byte) % kAdlerModulus;
    high = (high + low) % kAdlerModulus;
  }
  AppendBigEndian(stream, high << 16 | low);
  return stream;
}

}  // namespace

// Takes red, green and blue from bits 16, 8 and 0 and drops the top byte. Width must not be zero.
void SavePng(const std::string& path, std::span<const uint32_t> pixels, size_t width) {
  constexpr uint8_t kNoFilter = 0;
  constexpr uint8_t kEightBitTrueColor[] = {8, 2, 0, 0, 0};
  Bytes rows;
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Each row starts with its filter byte, so a row 2 pixels wide takes 7 bytes.
    if (i % width == 0) rows.push_back(kNoFilter);
    for (int shift = 16; shift >= 0; shift -= 8) rows.push_back(pixels[i] >> shift);
  }
  Bytes header;
  AppendBigEndian(header, width);
  AppendBigEndian(header, pixels.size() / width);
  for (uint8_t byte : kEightBitTrueColor) header.push_back(byte);

  Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  AppendChunk(file, "IHDR", header);
  AppendChunk(file, "IDAT", Store(rows));
  AppendChunk(file, "IEND", {});
  std::ofstream stream(path, std::ios::binary);
  // A file that could not be opened fails here too.
  if (!stream.write(reinterpret_cast<const char*>(file.data()), file.size())) Fault("cannot write " + path);
}

}  // namespace fake
