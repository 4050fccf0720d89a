// The file-system volumes, named "fs0:\", "fs1:\" ... by their place in the list, and the files on them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "update/files/file_io.h"

struct Drive {
  EFI_HANDLE handle = nullptr;
  std::u16string root;
  // Both are the bare root when the volume does not tell its size.
  std::u16string text;
  std::u16string usb_text;
};

struct DriveList {
  std::vector<Drive> volumes;
  std::vector<size_t> usb;  // the numbers of the volumes on USB drives

  const Drive& Usb(size_t ordinal) const { return volumes[usb[ordinal]]; }
};

struct DirectoryEntry {
  std::u16string name;
  bool is_folder = false;
  uint64_t size = 0;
  EFI_TIME modified = {};
};

// In the file system's own order.
using DirectoryListing = std::vector<DirectoryEntry>;

// The list of the tool that is open.
inline DriveList gDriveList;

// EFI_UNSUPPORTED when there is no volume.
EFI_STATUS EnumerateDrives();
void FreeDriveList();
bool ScanFileSystems(DriveList& list);

// All ones when the number overflows.
uint64_t GetDriveIndexFromPath(std::u16string_view path);
std::u16string_view StrTrimChar(std::u16string_view text, char16_t character);

// Paths start with a root of the list. Null on any failure.
ScopedFile OpenFileOnDrive(const DriveList& list, std::u16string_view path, uint64_t mode);
// False when the file cannot be read or is empty.
Buffer ReadFileOnDrive(const DriveList& list, std::u16string_view path);
SaveResult SaveFileOnDrive(const DriveList& list, std::u16string_view path, ByteSpan contents);

// The folders, ".." among them, and the files that have one of the patterns anywhere in their names.
std::optional<DirectoryListing> ListDirectory(const DriveList& list, std::u16string_view folder,
                                              std::span<const std::u16string_view> patterns);
