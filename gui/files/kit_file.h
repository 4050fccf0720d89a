// The files that fonts and pictures are read from: "file://" URLs, looked for on every file-system volume, and the
// built-in font.
#pragma once

#include "gui/files/device_file.h"
#include "platform/kit/stream.h"

inline constexpr std::string_view kBuiltInFontName = "DroidSans.ttf";

struct KitFileHandle {
  ByteReader memory;      // the built-in font
  ScopedDeviceFile file;  // any other
  uint32_t size = 0;
};

void FileClose(KitFileHandle* handle);

struct KitFileCloser {
  void operator()(KitFileHandle* handle) const { FileClose(handle); }
};
using ScopedKitFile = std::unique_ptr<KitFileHandle, KitFileCloser>;

// Tries the volume that the driver was loaded from, then the one that the URL names ("file://fs1:\name"), then the
// others. The mode takes EFI_FILE_MODE_READ and EFI_FILE_MODE_WRITE.
ScopedKitFile FileOpen(std::string_view path, uint32_t mode);
ScopedKitFile FileOpenForRead(std::string_view path);
// `count` when all of it was read, else 0.
uint32_t FileRead(KitFileHandle& handle, void* buffer, uint32_t count);
EFI_STATUS FileSeek(KitFileHandle& handle, uint32_t offset, SeekOrigin origin);

class FileStream final : public Stream {
 public:
  explicit FileStream(std::string_view path) : handle_(FileOpenForRead(path)) {}

  bool IsOpen() const { return handle_ != nullptr; }
  size_t GetLength() const override { return handle_ ? handle_->size : 0; }
  bool Read(MutableByteSpan bytes) override;
  bool Skip(size_t count) override;
  // A failure closes the file.
  bool Rewind() override;

 private:
  ScopedKitFile handle_;
};
