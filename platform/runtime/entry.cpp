// Where the firmware enters an image. The build names the image's own main function, and says whether it is a driver.
//
// The firmware unloads an application when it returns, a driver when its entry fails, and a resident driver when its
// Unload succeeds. What the runtime still holds then, static objects and the heap's slabs, is given back first, or
// the pool would lose it for the rest of the boot.
#include <utility>

#include "platform/runtime/heap.h"
#include "platform/runtime/statics.h"
#include "platform/uefi/loaded_image.h"

EFI_STATUS KORU_IMAGE_MAIN(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

namespace {

decltype(EFI_LOADED_IMAGE_PROTOCOL::Unload) gImageUnload;

void ReleaseRuntime() {
  RunStaticDestructors();
  ReleaseHeap();
}

EFI_STATUS UnloadAndRelease(EFI_HANDLE image) {
  const EFI_STATUS status = gImageUnload(image);
  if (!EFI_ERROR(status)) ReleaseRuntime();
  return status;
}

}  // namespace

extern "C" EFI_STATUS ImageEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
  KeepServiceTables(image, system_table);
  RunStaticConstructors();
  const EFI_STATUS status = KORU_IMAGE_MAIN(image, system_table);
  if (EFI_ERROR(status) || !KORU_IMAGE_IS_DRIVER) {
    ReleaseRuntime();
    return status;
  }
  void* loaded = nullptr;
  gBS->HandleProtocol(image, &EFI_LOADED_IMAGE_PROTOCOL::kGuid, &loaded);
  auto* loaded_image = static_cast<EFI_LOADED_IMAGE_PROTOCOL*>(loaded);
  if (loaded_image && loaded_image->Unload) gImageUnload = std::exchange(loaded_image->Unload, UnloadAndRelease);
  return status;
}
