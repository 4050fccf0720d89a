// The kinds of thing that a device file can be: a file on a volume, a firmware file, memory, a disk, a loadable file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/pool.h"

class FileDevice {
 public:
  virtual ~FileDevice() = default;

  virtual uint64_t GetSize() = 0;
  // For a device that keeps a position of its own; the caller has checked it against the size.
  virtual EFI_STATUS SetPosition(uint64_t /*position*/) { return EFI_SUCCESS; }
  // Lowers `count` when it reads less. The caller has checked the range against the size.
  virtual EFI_STATUS Read(uint64_t position, void* buffer, size_t& count) = 0;
  // Otherwise every read gives the whole file.
  virtual bool HasPosition() const { return true; }
};

// A device's number is its place in its list.
struct FileDeviceLists {
  std::vector<EFI_HANDLE> file_systems;
  std::vector<EFI_HANDLE> firmware_volumes;
  std::vector<EFI_HANDLE> block_devices;
  std::vector<EFI_HANDLE> load_file_devices;
};

FileDeviceLists EnumerateFileDevices();
std::optional<std::u16string> ReadVolumeLabel(EFI_HANDLE volume);

// All give null on failure. A length of 0 reaches to the end.
std::unique_ptr<FileDevice> OpenFileSystemFile(EFI_HANDLE volume, std::string_view path, uint64_t mode);
// The name is the start of a GUID, or a file's user-interface name; without one the whole volume is opened. Section
// type 0 stands for the whole file.
std::unique_ptr<FileDevice> OpenFirmwareVolumeFile(EFI_HANDLE volume, std::string_view name, uint8_t section_type);
std::unique_ptr<FileDevice> OpenMemoryRange(uint64_t start, uint64_t length);
std::unique_ptr<FileDevice> OpenBlockRange(EFI_HANDLE device, uint64_t start, uint64_t length);
std::unique_ptr<FileDevice> OpenLoadFile(EFI_HANDLE device);
