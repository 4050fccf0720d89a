#include "platform/uefi/console.h"
#include "platform/uefi/services.h"
#include "refboard/dialogs/dialogs.h"

namespace refboard {

// Mode 0 is 80 x 25 on every console, and the firmware refuses modes from MaxMode on.
void ShrinkConsole() {
  gST->ConOut->SetMode(gST->ConOut, 0);
  gST->ConOut->Mode->MaxMode = 1;
}

}  // namespace refboard
