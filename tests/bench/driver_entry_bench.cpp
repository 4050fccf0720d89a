// From the firmware's dispatcher finding the driver to the return of its entry: loading the image is included.
#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/dxe_services.h"
#include "platform/uefi/engine_service.h"
#include "refboard/console/console.h"
#include "refboard/parts.h"
#include "refboard/volume.h"

EFI_STATUS BenchMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  refboard::InstallDebugLog();
  refboard::FitParts(refboard::Stage::BeforeDriver);
  const auto* dispatcher = static_cast<EFI_DXE_SERVICES*>(FindConfigurationTable(EFI_DXE_SERVICES::kGuid));
  EFI_HANDLE volume = nullptr;
  dispatcher->ProcessFirmwareVolume(refboard::Volume().data(), refboard::Volume().size(), &volume);

  const bool started_early = IsProtocolInstalled(ENGINE_SERVICE_PROTOCOL::kGuid);
  const uint64_t start = ReadTsc();
  dispatcher->Dispatch();
  const uint64_t instructions = ReadTsc() - start;
  if (!started_early && IsProtocolInstalled(ENGINE_SERVICE_PROTOCOL::kGuid)) {
    DebugPrint("bench: driver_entry %u\n", instructions);
  } else {
    DebugPrint("fatal: the driver did not start from the dispatcher\n");
  }
  HaltForever();
}
