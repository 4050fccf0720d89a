/*
 * Starts the flash module on its own image handle and registers an unload handler, which withdraws
 * the protocol so that no pointer into the unloaded image stays published.
 */
#include "platform/base/protocol.h"
#include "platform/uefi/flash_module.h"
#include "platform/uefi/loaded_image.h"
#include "refboard/flash/flash_module.h"

namespace {

EFI_STATUS Unload(EFI_HANDLE image) {
  auto* protocol = HandleProtocol<KORU_FLASH_PROTOCOL>(image);
  return protocol ? UninstallProtocol(image, protocol) : EFI_SUCCESS;
}

}  // namespace

EFI_STATUS FlashModuleMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image)->Unload = Unload;
  return refboard::StartFlashModule(image);
}
