// Where the firmware enters an image. The build names the image's own main function.
#include "platform/runtime/statics.h"
#include "platform/uefi/services.h"

EFI_STATUS KORU_IMAGE_MAIN(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

extern "C" EFI_STATUS ImageEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
  KeepServiceTables(image, system_table);
  RunStaticConstructors();
  const EFI_STATUS status = KORU_IMAGE_MAIN(image, system_table);
  if (EFI_ERROR(status)) RunStaticDestructors();
  return status;
}
