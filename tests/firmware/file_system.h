// A drive with a file system in memory. As on FAT, names keep their case but are compared without it, and a
// subdirectory lists "." and "..". A file that is never closed is reported as a leak.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "platform/uefi/block_io.h"
#include "platform/uefi/file_system.h"
#include "tests/firmware/device_path.h"

namespace fake {

class FileSystem {
 public:
  FileSystem(const DevicePath& path, std::u16string label);
  FileSystem(const FileSystem&) = delete;

  // Paths start at the root: u"\\EFI\\BOOT\\BOOTX64.EFI". Missing directories are created.
  FileSystem& Write(std::u16string_view path, std::span<const uint8_t> contents);
  FileSystem& MakeDirectory(std::u16string_view path);
  std::optional<Bytes> Read(std::u16string_view path) const;
  // The paths of all files.
  std::vector<std::u16string> Files() const;
  size_t OpenFiles() const { return open_files_; }
  // As when the stick is pulled: the volume is gone, and what is still open on it fails.
  void Pull();

  const DevicePath path;
  const EFI_HANDLE handle;
  std::u16string label;
  uint64_t capacity = 64 << 20;
  // Also that of the Block I/O protocol on the same handle, whose blocks read as `blocks` and then as zeros.
  EFI_BLOCK_IO_MEDIA media{};
  Bytes blocks;
  // When set, opening, reading or writing returns this.
  EFI_STATUS open_status = EFI_SUCCESS;
  EFI_STATUS read_status = EFI_SUCCESS;
  EFI_STATUS write_status = EFI_SUCCESS;
  // Runs once, at the next write.
  std::function<void()> before_write;

 private:
  class OpenFile;
  struct Node {
    std::u16string path;
    bool directory = false;
    Bytes contents = {};
    EFI_TIME modified = {};
  };
  template <class Protocol>
  struct Published : Protocol {
    FileSystem* owner;
  };

  Node& Create(const std::u16string& path, bool directory);
  uint64_t FreeSpace() const;
  void PublishBlocks();

  Published<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL> protocol_{};
  Published<EFI_BLOCK_IO_PROTOCOL> block_io_{};
  std::map<std::u16string, Node> nodes_;  // by upper-cased path; the root's is empty
  size_t open_files_ = 0;
};

}  // namespace fake
