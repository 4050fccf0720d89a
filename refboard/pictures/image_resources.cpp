#include "refboard/pictures/image_resources.h"

#include "platform/base/byte_reader.h"
#include "platform/base/protocol.h"
#include "platform/uefi/image_resource.h"

namespace refboard {
namespace {

// The package is in memory all along, so there is nothing to load or release.
EFI_STATUS CheckPackage(const EFI_GUID* key) { return key && *key == GuiImagePackage ? EFI_SUCCESS : EFI_NOT_FOUND; }

EFI_STATUS GetImage(const EFI_GUID* key, uint16_t image_id, const void** data, size_t* size) {
  if (EFI_ERROR(CheckPackage(key))) return EFI_NOT_FOUND;
  ByteReader package(PicturePackage());
  while (const std::optional<uint16_t> id = package.U16()) {
    const std::optional<ByteSpan> picture = package.Bytes(package.U32().value_or(0));
    if (!picture) break;
    if (*id != image_id) continue;
    *data = picture->data();
    *size = picture->size();
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

// On this board every frame is a picture with an id of its own.
EFI_STATUS GetSubImage(const EFI_GUID* key, uint16_t image_id, uint32_t, int64_t, const void** data, size_t* size) {
  return GetImage(key, image_id, data, size);
}

}  // namespace

void InstallImageResources() {
  static IMAGE_RESOURCE_PROTOCOL protocol{{}, CheckPackage, GetImage, CheckPackage, GetSubImage};
  InstallOnNewHandle(&protocol);
}

}  // namespace refboard
