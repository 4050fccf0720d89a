// Files named by a device token:
//   fs0:\path or LABEL:\path   a file on a file-system volume
//   fv0:name:19                a firmware file, or its section of that type
//   a:start:length             memory
//   b0:start:length            a block device
//   l0:                        a load-file device
// Numbers after the first colon are hexadecimal. Since "a" and "fv" read raw addresses, no text from outside may
// choose the token; FileOpen makes only "fs" paths.
#pragma once

#include "gui/files/file_devices.h"

enum class SeekOrigin : uint32_t { Start, Current, End };

// Every operation checks the two tags first.
struct DeviceFile {
  static constexpr uint32_t kHeadTag = 0x4B4D4641;  // "AFMK"
  static constexpr uint32_t kTailTag = 0x444D5A56;  // "VZMD"

  uint32_t head_tag = kHeadTag;
  std::unique_ptr<FileDevice> device;
  uint64_t position = 0;
  uint32_t tail_tag = kTailTag;
};

EFI_STATUS DeviceFileClose(DeviceFile* file);

struct DeviceFileCloser {
  void operator()(DeviceFile* file) const { DeviceFileClose(file); }
};
using ScopedDeviceFile = std::unique_ptr<DeviceFile, DeviceFileCloser>;

// Whether the token is "fs", in any case, and a number.
bool IsVolumeNumberToken(std::string_view token);

// `section_type` serves an "fv" path that names none.
ScopedDeviceFile OpenDeviceFile(std::string_view path, uint64_t mode, uint8_t section_type);
uint64_t DeviceFileGetSize(DeviceFile* file);
EFI_STATUS DeviceFileSeek(DeviceFile* file, uint64_t offset, SeekOrigin origin);
// EFI_END_OF_FILE, and nothing read, when the file ends before `count` bytes.
EFI_STATUS DeviceFileRead(DeviceFile* file, void* buffer, size_t& count);
