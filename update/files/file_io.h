// Whole reads and writes of files.
#pragma once

#include <string>

#include "platform/base/guards.h"
#include "platform/base/pool.h"

// A buffer of this size holds the EFI_FILE_INFO of most files.
constexpr size_t kUsualFileInfoSize = 288;

enum class SaveResult : uint8_t { Saved, NotCreated, NotWritten };

// Null on failure.
ScopedFile OpenVolumeRoot(EFI_HANDLE volume);
ScopedFile OpenFile(EFI_FILE_PROTOCOL& folder, const std::u16string& path, uint64_t mode);

// False when the file is empty or cannot be read to its end.
Buffer ReadWholeFile(EFI_FILE_PROTOCOL& file);
// From the file's start. Returns the count written, which is 0 on failure.
size_t WriteFileBuffer(EFI_FILE_PROTOCOL& file, ByteSpan contents);

// Makes `contents` the whole file. A failure leaves no part of a file behind, and an earlier file of that name stays
// until the new one is complete.
SaveResult SaveFile(EFI_FILE_PROTOCOL& root, const std::u16string& path, ByteSpan contents);
