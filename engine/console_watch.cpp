#include "engine/console_watch.h"

#include <algorithm>

#include "engine/boot/key_options.h"
#include "engine/engine_state.h"
#include "engine/hii/languages.h"
#include "engine/hook_invokers.h"
#include "engine/power_on/logo.h"
#include "engine/power_on/progress_bar.h"
#include "engine/power_on/service.h"
#include "engine/power_on/video.h"
#include "engine/security/passwords.h"
#include "engine/startup.h"
#include "engine/text_ui.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "platform/uefi/console.h"
#include "platform/uefi/console_control.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/mouse.h"

namespace {

enum ConsoleBit : uint32_t { kGraphics = 0x01, kControl = 0x02, kInput = 0x04, kOutput = 0x08, kMouse = 0x10 };
constexpr uint32_t kNeededConsoles = kGraphics | kControl | kInput | kOutput;

struct CONSOLE_NOTIFY_RECORD {
  EFI_GUID Protocol;
  ConsoleBit Bit;
  ScopedEvent Event{};
  void* Registration = nullptr;
  void* Interface = nullptr;
};

CONSOLE_NOTIFY_RECORD gGraphicsRecord{EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, kGraphics};
CONSOLE_NOTIFY_RECORD gControlRecord{EFI_CONSOLE_CONTROL_PROTOCOL::kGuid, kControl};
CONSOLE_NOTIFY_RECORD gInputRecord{EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, kInput};
CONSOLE_NOTIFY_RECORD gOutputRecord{EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::kGuid, kOutput};
CONSOLE_NOTIFY_RECORD gMouseRecord{VENDOR_MOUSE_PROTOCOL::kGuid, kMouse};
// Unlike the others it stays active through setup and booting.
CONSOLE_NOTIFY_RECORD gLateGraphicsRecord{EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, kGraphics};

constexpr CONSOLE_NOTIFY_RECORD* kRecords[] = {&gGraphicsRecord, &gControlRecord, &gInputRecord,
                                               &gOutputRecord,   &gMouseRecord,   &gLateGraphicsRecord};

uint32_t gConsoleBits = 0;

// A console splitter's Graphics Output has no device path, and no screen of its own behind it.
bool IsDevice(EFI_HANDLE handle) { return HandleHasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid); }

EFI_HANDLE TakeNextArrival(const CONSOLE_NOTIFY_RECORD& record) {
  EFI_HANDLE handle = nullptr;
  do {
    size_t size = sizeof(handle);
    if (EFI_ERROR(gBS->LocateHandle(ByRegisterNotify, nullptr, record.Registration, &size, &handle))) return nullptr;
  } while (record.Bit == kGraphics && !IsDevice(handle));
  return handle;
}

void ProvideConsoleInHandle() {
  if (gST->ConsoleInHandle) return;
  gST->ConsoleInHandle = gST->ConsoleOutHandle;
  uint32_t crc = gST->Hdr.CRC32 = 0;
  gBS->CalculateCrc32(gST, gST->Hdr.HeaderSize, &crc);
  gST->Hdr.CRC32 = crc;
}

void FinishPostScreenStart() {
  RegisterKeyOptions();
  RefreshGraphicsOutput();
}

void OnConsoleProtocolInstalled(EFI_EVENT, void* context) {
  auto& record = *static_cast<CONSOLE_NOTIFY_RECORD*>(context);
  const EFI_HANDLE handle = gPostState < POST_STATE_SETUP ? TakeNextArrival(record) : nullptr;
  if (!handle) return;
  record.Interface = HandleProtocol<void>(handle, record.Protocol);
  if (record.Bit == kGraphics) gGraphicsOutput = static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL*>(record.Interface);

  if (gConsoleBits & record.Bit) return;
  if (record.Bit == kInput) {
    if (!gST->ConIn) return;
    ProvideConsoleInHandle();
  }
  gConsoleBits |= record.Bit;
  if ((gConsoleBits & kNeededConsoles) != kNeededConsoles || !gST->ConIn || gPostScreenStarted) return;
  StartPostScreen();
  FinishPostScreenStart();
}

void OnGraphicsOutputInstalled(EFI_EVENT, void*) { RefreshGraphicsOutput(); }

EFI_STATUS Register(CONSOLE_NOTIFY_RECORD& record) {
  const auto notify = &record == &gLateGraphicsRecord ? OnGraphicsOutputInstalled : OnConsoleProtocolInstalled;
  EFI_EVENT event = nullptr;
  const EFI_STATUS status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, &record, &event);
  if (EFI_ERROR(status)) return status;
  record.Event = ScopedEvent(event);
  return gBS->RegisterProtocolNotify(&record.Protocol, event, &record.Registration);
}

void ShowQuietBootScreen() {
  gPostState = POST_STATE_QUIET_BOOT;
  SwitchConsoleToGraphics();
  CallHook(HOOK_SHOW_POST_LOGO, ShowPostLogo);
  gProgressBar.graphics = true;
  if (gProgressBar.open) UpdateProgressBox();
}

}  // namespace

EFI_STATUS RegisterConsoleNotifications() {
  for (CONSOLE_NOTIFY_RECORD* record : kRecords) {
    if (const EFI_STATUS status = Register(*record); EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

void SignalConsoleNotifications() {
  for (const CONSOLE_NOTIFY_RECORD* record : kRecords) gBS->SignalEvent(record->Event.get());
}

void CloseConsoleNotifications() {
  for (CONSOLE_NOTIFY_RECORD* record : kRecords) record->Event.Close();
}

void RefreshGraphicsOutput() {
  const bool has_screen = std::ranges::any_of(LocateHandles<EFI_GRAPHICS_OUTPUT_PROTOCOL>(), IsDevice);
  gGraphicsOutput = has_screen ? LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>() : nullptr;
}

void StartPostScreen() {
  if (std::exchange(gPostScreenStarted, true)) return;
  gConsoleControl = static_cast<EFI_CONSOLE_CONTROL_PROTOCOL*>(gControlRecord.Interface);
  InitPlatformLanguages();
  const auto settings = ReadPasswordVariable();
  gQuietBoot = settings ? settings->QuietBoot : 0;
  if (gST->ConOut) FitTextScreenToConsole();
  HookCheckPostPassword();

  if ((gConsoleBits & kGraphics) && gQuietBoot) ShowQuietBootScreen();
  if (gST->ConOut) {
    if (!gQuietBoot || !gGraphicsOutput) ReplaceLogoWithTextScreen();
    CallHook(HOOK_POST_SCREEN_START);
  }
  StartPostKeyTimer();
}
