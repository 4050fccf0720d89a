// The update's archive: a ZIP file whose first entry is the image, stored or deflated. The entry's local header is
// read; when it says that its sizes follow the data (as a tool writing to a pipe does), they and the CRC are taken
// from the central directory instead. The CRC decides.
#pragma once

#include <string>

#include "platform/base/pool.h"

inline constexpr size_t kMaxZipNameLength = 127;
inline constexpr size_t kMaxUnpackedSize = 128 << 20;

struct ZipEntry {
  std::u16string name;  // Without its folders.
  Buffer contents;
};

// EFI_LOAD_ERROR when the headers cannot be used (zip64 sizes among them), EFI_CRC_ERROR when the data is not what
// they describe or is encrypted or packed by another method.
EFI_STATUS UnpackFirstZipEntry(ByteSpan archive, ZipEntry& entry);
