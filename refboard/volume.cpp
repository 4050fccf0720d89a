#include "refboard/volume.h"

#include <vector>

#include "platform/base/byte_reader.h"

namespace refboard {
namespace {

constexpr size_t kVolumeHeaderSize = 72;
constexpr size_t kFileHeaderSize = 24;
constexpr size_t kFileSizeOffset = 20;
constexpr size_t kSectionHeaderSize = 4;
constexpr size_t kSectionTypeOffset = 3;

// Files and sections lie in a row, aligned, each with a 24-bit size in its header.
template <typename Test>
MutableByteSpan FindRecord(MutableByteSpan row, size_t header_size, size_t size_offset, size_t alignment, Test wanted) {
  for (size_t start = 0; start + header_size <= row.size();) {
    const size_t size = *ReadAt<uint32_t>(row, start + size_offset) & 0xFFFFFF;
    if (size < header_size || size > row.size() - start) break;
    if (wanted(row.subspan(start))) return row.subspan(start + header_size, size - header_size);
    start += (size + alignment - 1) / alignment * alignment;
  }
  return {};
}

}  // namespace

MutableByteSpan Volume() {
  static std::vector<uint8_t> copy(BuiltVolume().begin(), BuiltVolume().end());
  return copy;
}

MutableByteSpan SectionInVolume(const EFI_GUID& file, uint8_t type) {
  const MutableByteSpan sections = FindRecord(Volume().subspan(kVolumeHeaderSize), kFileHeaderSize, kFileSizeOffset, 8,
                                              [&](ByteSpan header) { return ReadAt<EFI_GUID>(header, 0) == file; });
  return FindRecord(sections, kSectionHeaderSize, 0, 4,
                    [&](ByteSpan header) { return header[kSectionTypeOffset] == type; });
}

}  // namespace refboard
