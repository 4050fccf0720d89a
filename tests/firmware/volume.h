// A firmware volume whose files are lists of sections.
#pragma once

#include <span>
#include <vector>

#include "platform/uefi/firmware_volume.h"
#include "tests/firmware/device_path.h"

namespace fake {

class Volume : EFI_FIRMWARE_VOLUME2_PROTOCOL {
 public:
  explicit Volume(const EFI_GUID& name);
  Volume(const Volume&) = delete;

  // Creates the file if need be; a PE32 section makes it an application.
  Volume& AddSection(const EFI_GUID& file, uint8_t type, std::span<const uint8_t> contents);
  // A file without sections.
  Volume& AddRawFile(const EFI_GUID& file, std::span<const uint8_t> contents);
  void RemoveFile(const EFI_GUID& file);

  const DevicePath path;
  const EFI_HANDLE handle;

 private:
  struct Section {
    uint8_t type;
    Bytes contents;
  };
  struct File {
    EFI_GUID name;
    uint8_t type;
    Bytes contents = {};
    std::vector<Section> sections = {};
  };

  static const Volume& Self(This self);
  const File* Find(const EFI_GUID& name) const;

  std::vector<File> files_;
};

}  // namespace fake
