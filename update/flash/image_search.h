// Finds a file's section in a firmware image that comes from outside, through nested volumes and packed sections.
#pragma once

#include <optional>
#include <vector>

#include "platform/base/pool.h"

// The firmware image in a file: all of it, unless a capsule header with the file's size says where it starts.
ByteSpan SkipCapsuleHeader(ByteSpan file);

// What it returns lies in the searched bytes, or in something that it has unpacked and keeps while it lives.
class ImageSearch {
 public:
  static constexpr size_t kMaxDepth = 16;
  // For all the sections of one search together.
  static constexpr size_t kMaxExpandedSize = 128 << 20;

  struct File {
    uint8_t type;
    ByteSpan contents;
  };

  explicit ImageSearch(size_t max_expanded_size = kMaxExpandedSize) : budget_(max_expanded_size) {}

  std::optional<File> FindFfsFileInVolumes(ByteSpan image, const EFI_GUID& name);
  // Both give the section's contents, without its header.
  std::optional<ByteSpan> FindFileSection(ByteSpan image, const EFI_GUID& name, uint8_t type);
  std::optional<ByteSpan> FindFileSection(ByteSpan sections, uint8_t type);

 private:
  std::optional<File> FindFileInVolume(ByteSpan volume, const EFI_GUID& name);
  // These give the run of sections inside, or nothing.
  ByteSpan ExpandCompressedSection(ByteSpan contents);
  ByteSpan ExpandStandard(ByteSpan packed);
  ByteSpan ExpandLzma(ByteSpan packed);
  ByteSpan ExtractGuidDefinedSection(ByteSpan section, ByteSpan contents);

  bool Spend(size_t size);
  ByteSpan Keep(Buffer expansion);

  std::vector<Buffer> expansions_;
  size_t budget_;
  size_t depth_ = 0;
};
