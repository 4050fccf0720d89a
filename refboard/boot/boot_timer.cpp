// Counts from the moment the power-on screen can start until the first image is asked for.
#include "platform/base/debug.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/console_control.h"
#include "platform/uefi/services.h"
#include "refboard/boot/boot.h"

namespace refboard {
namespace {

uint64_t gStart;
decltype(EFI_BOOT_SERVICES::LoadImage) gLoadImage;

EFI_STATUS ReportAndLoad(bool boot_policy, EFI_HANDLE parent, const EFI_DEVICE_PATH_PROTOCOL* path, const void* source,
                         size_t size, EFI_HANDLE* image) {
  DebugPrint("bench: boot_path %d\n", ReadTsc() - gStart);
  gBS->LoadImage = gLoadImage;
  return gLoadImage(boot_policy, parent, path, source, size, image);
}

void OnConsoleControl(EFI_EVENT event, void*) {
  gBS->CloseEvent(event);
  gLoadImage = std::exchange(gBS->LoadImage, ReportAndLoad);
  gStart = ReadTsc();
}

}  // namespace

// The higher priority puts this before the driver, which draws the logo when the same protocol arrives.
void TimeBootPath() {
  EFI_EVENT event = nullptr;
  void* registration = nullptr;
  gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_NOTIFY, OnConsoleControl, nullptr, &event);
  gBS->RegisterProtocolNotify(&EFI_CONSOLE_CONTROL_PROTOCOL::kGuid, event, &registration);
}

}  // namespace refboard
