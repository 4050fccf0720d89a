#include "platform/base/volume_file.h"

#include "platform/base/protocol.h"

Buffer ReadVolumeSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file, uint8_t type,
                         size_t instance) {
  void* contents = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  if (EFI_ERROR(volume.ReadSection(&volume, &file, type, instance, &contents, &size, &authentication))) return {};
  return Buffer::Adopt(contents, size);
}

Buffer FindVolumeSection(const EFI_GUID& file, uint8_t type, size_t instance) {
  for (EFI_HANDLE handle : LocateHandles<EFI_FIRMWARE_VOLUME2_PROTOCOL>()) {
    const auto* volume = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(handle);
    if (!volume) continue;
    if (Buffer section = ReadVolumeSection(*volume, file, type, instance)) return section;
  }
  return {};
}
