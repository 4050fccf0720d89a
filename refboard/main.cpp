// The reference board's boot manager: what a maker's firmware does around the driver.
#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/dxe_services.h"
#include "platform/uefi/engine_service.h"
#include "refboard/console/console.h"
#include "refboard/options.h"
#include "refboard/parts.h"
#include "refboard/qemu_config.h"
#include "refboard/volume.h"

namespace refboard {
namespace {

EFI_STATUS DispatchVolume() {
  const auto* dispatcher = static_cast<EFI_DXE_SERVICES*>(FindConfigurationTable(EFI_DXE_SERVICES::kGuid));
  if (!dispatcher) return EFI_UNSUPPORTED;
  EFI_HANDLE handle = nullptr;
  const EFI_STATUS status = dispatcher->ProcessFirmwareVolume(Volume().data(), Volume().size(), &handle);
  return EFI_ERROR(status) ? status : dispatcher->Dispatch();
}

void ConnectAllDevices() {
  for (EFI_HANDLE handle : LocateAllHandles()) gBS->ConnectController(handle, nullptr, nullptr, true);
}

void PowerOn() {
  FitParts(Stage::BeforeDriver);
  DebugPrint("board: volume dispatched: %r\n", DispatchVolume());
  ConnectAllDevices();
  FitParts(Stage::Devices);

  auto* engine = LocateProtocol<ENGINE_SERVICE_PROTOCOL>();
  if (!engine) {
    DebugPrint("board: the setup driver did not start\n");
    return;
  }
  DebugPrint("board: consoles ready\n");
  InstallConsoleControl();
  FitParts(Stage::PowerOn);
  DebugPrint("board: boot flow starts\n");
  engine->ProcessPostAndBoot();
  DebugPrint("board: boot flow ended\n");
}

}  // namespace
}  // namespace refboard

EFI_STATUS BoardMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  // The firmware armed it for an application that ends soon.
  gBS->SetWatchdogTimer(0, 0, 0, nullptr);
  refboard::InstallDebugLog();
  refboard::SetOptions(AsciiFieldText(refboard::ReadQemuFile("opt/koru/board")));
  DebugPrint("board: power on\n");
  refboard::PowerOn();
  // Returning would unload the parts that the board has installed.
  HaltForever();
}
