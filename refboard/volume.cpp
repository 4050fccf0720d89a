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
constexpr uint32_t kSizeMask = 0xFFFFFF;
constexpr size_t kFileAlignment = 8;
constexpr size_t kSectionAlignment = 4;

// Files and sections lie in a row, aligned, each with a 24-bit size in its header.
std::vector<MutableByteSpan> Records(MutableByteSpan row, size_t header_size, size_t size_offset, size_t alignment) {
  std::vector<MutableByteSpan> records;
  for (size_t start = 0; start + header_size <= row.size();) {
    const size_t size = *ReadAt<uint32_t>(row, start + size_offset) & kSizeMask;
    if (size < header_size || size > row.size() - start) break;
    records.push_back(row.subspan(start, size));
    start += (size + alignment - 1) / alignment * alignment;
  }
  return records;
}

}  // namespace

MutableByteSpan Volume() {
  static std::vector<uint8_t> copy(BuiltVolume().begin(), BuiltVolume().end());
  return copy;
}

std::vector<VolumeSection> VolumeSections() {
  std::vector<VolumeSection> sections;
  for (MutableByteSpan file :
       Records(Volume().subspan(kVolumeHeaderSize), kFileHeaderSize, kFileSizeOffset, kFileAlignment)) {
    for (MutableByteSpan section : Records(file.subspan(kFileHeaderSize), kSectionHeaderSize, 0, kSectionAlignment)) {
      sections.push_back(
          {*ReadAt<EFI_GUID>(file, 0), section[kSectionTypeOffset], section.subspan(kSectionHeaderSize)});
    }
  }
  return sections;
}

MutableByteSpan SectionInVolume(const EFI_GUID& file, uint8_t type) {
  for (const VolumeSection& section : VolumeSections()) {
    if (section.file == file && section.type == type) return section.contents;
  }
  return {};
}

}  // namespace refboard
