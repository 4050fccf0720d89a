// The update's archive: a ZIP file whose first entry is the image. Only that entry's local header is read, and its
// data is always taken for DEFLATE; the CRC decides.
#pragma once

#include <string>

#include "platform/base/pool.h"

inline constexpr size_t kMaxZipNameLength = 127;
inline constexpr size_t kMaxUnpackedSize = 128 << 20;

struct ZipEntry {
  std::u16string name;  // Without its folders.
  Buffer contents;
};

// EFI_LOAD_ERROR when the header cannot be used, EFI_CRC_ERROR when the data is not what it describes.
EFI_STATUS UnpackFirstZipEntry(ByteSpan archive, ZipEntry& entry);
