/*
 * Presents an in-memory list of files through the firmware volume protocol. The constructor fills
 * the protocol's function table with lambdas, which get back to the object through Self, and then
 * installs it on a new device handle. Adding or removing a file changes the same list that those
 * calls read, so the next call sees it.
 */
#include "tests/firmware/volume.h"

#include <algorithm>

#include "tests/firmware/firmware.h"

namespace fake {
namespace {

// Into the caller's buffer as far as it fits, or into a new one.
EFI_STATUS Deliver(const Bytes& contents, void** buffer, size_t* size) {
  // The full size is reported on every path. With room for 4 bytes and contents of 10, 4 are
  // copied, *size becomes 10 and the caller gets a warning, not an error.
  const size_t room = std::exchange(*size, contents.size());
  if (!buffer) return EFI_SUCCESS;
  if (!*buffer) {
    *buffer = Firmware().memory.Copy(contents.data(), contents.size());
    return *buffer ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
  }
  std::copy_n(contents.begin(), std::min(room, contents.size()), static_cast<uint8_t*>(*buffer));
  return room < contents.size() ? EFI_WARN_BUFFER_TOO_SMALL : EFI_SUCCESS;
}

}  // namespace

Volume::Volume(const EFI_GUID& name)
    : EFI_FIRMWARE_VOLUME2_PROTOCOL{}, path(DevicePath().Volume(name)), handle(Firmware().protocols.AddDevice(path)) {
  ReadFile = [](This self, const EFI_GUID* wanted, void** buffer, size_t* size, uint8_t* type, uint32_t* attributes,
                uint32_t* authentication) {
    const File* file = Self(self).Find(*wanted);
    if (!file) return EFI_NOT_FOUND;
    *type = file->type;
    *attributes = *authentication = 0;
    return Deliver(file->contents, buffer, size);
  };
  ReadSection = [](This self, const EFI_GUID* wanted, uint8_t type, size_t instance, void** buffer, size_t* size,
                   uint32_t* authentication) {
    const File* file = Self(self).Find(*wanted);
    if (!file) return EFI_NOT_FOUND;
    *authentication = 0;
    for (const Section& section : file->sections) {
      // The count drops only at sections of the wanted type, as && stops before it otherwise:
      // instance 1 passes over one match and takes the second.
      if (section.type == type && instance-- == 0) return Deliver(section.contents, buffer, size);
    }
    return EFI_NOT_FOUND;
  };
  GetNextFile = [](This self, void* key, uint8_t* type, EFI_GUID* found, uint32_t* attributes, size_t* size) {
    for (auto& next = *static_cast<uint32_t*>(key); next < Self(self).files_.size();) {
      // The key is the index of the next file to look at, so a walk starts from zero. It advances
      // before the type test, or a file of another type would hold up the loop forever.
      const File& file = Self(self).files_[next++];
      // The type is both filter and result, so a caller who wants files of all types must set it
      // to EFI_FV_FILETYPE_ALL again before each call.
      if (*type != EFI_FV_FILETYPE_ALL && *type != file.type) continue;
      *type = file.type;
      *found = file.name;
      *attributes = 0;
      *size = file.contents.size();
      return EFI_SUCCESS;
    }
    return EFI_NOT_FOUND;
  };
  KeySize = sizeof(uint32_t);
  Firmware().protocols.Install<EFI_FIRMWARE_VOLUME2_PROTOCOL>(this, handle);
}

const Volume& Volume::Self(This self) {
  RequireTpl(TPL_NOTIFY, "A firmware volume");
  return *static_cast<const Volume*>(self);
}

const Volume::File* Volume::Find(const EFI_GUID& name) const {
  const auto found = std::find_if(files_.begin(), files_.end(), [&](const File& file) { return file.name == name; });
  return found == files_.end() ? nullptr : &*found;
}

Volume& Volume::AddSection(const EFI_GUID& name, uint8_t type, ByteSpan contents) {
  if (!Find(name)) files_.push_back({name, EFI_FV_FILETYPE_FREEFORM});
  // Find gives a pointer to const, so its offset serves as the index of the modifiable file. It is
  // searched again because push_back may have moved the elements.
  File& file = files_[Find(name) - files_.data()];
  if (type == EFI_SECTION_PE32) file.type = EFI_FV_FILETYPE_APPLICATION;
  file.sections.push_back({type, {contents.begin(), contents.end()}});
  // A section's header is that of an HII package: 24 bits of size and the type. Each starts at a multiple of four.
  file.contents.resize((file.contents.size() + 3) / 4 * 4);
  const Bytes section = Package(type, contents);
  file.contents.insert(file.contents.end(), section.begin(), section.end());
  return *this;
}

Volume& Volume::AddRawFile(const EFI_GUID& name, ByteSpan contents) {
  files_.push_back({name, EFI_FV_FILETYPE_RAW, {contents.begin(), contents.end()}});
  return *this;
}

void Volume::RemoveFile(const EFI_GUID& name) {
  std::erase_if(files_, [&](const File& file) { return file.name == name; });
}

}  // namespace fake
