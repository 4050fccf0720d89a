#include "platform/base/protocol.h"
#include "platform/uefi/nvme.h"
#include "refboard/storage/storage.h"

namespace refboard {

void MarkNvmeControllers() {
  for (EFI_HANDLE controller : LocateHandles<EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL>()) {
    InstallProtocol<void>(controller, nullptr, kNvmeControllerMarkerGuid);
  }
}

}  // namespace refboard
