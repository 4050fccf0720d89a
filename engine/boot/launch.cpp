#include "engine/boot/launch.h"

#include "engine/boot/boot_devices.h"
#include "engine/boot/boot_menu.h"
#include "engine/boot/driver_health.h"
#include "engine/boot/legacy_order.h"
#include "engine/boot/shell_watch.h"
#include "engine/engine_state.h"
#include "engine/hii/hii_strings.h"
#include "engine/hooks.h"
#include "engine/power_on/boot_logo_table.h"
#include "engine/power_on/hot_keys.h"
#include "engine/power_on/logo.h"
#include "engine/power_on/service.h"
#include "engine/security/drive_security.h"
#include "engine/text_ui.h"
#include "platform/base/debug.h"
#include "platform/base/device_path_nodes.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "platform/base/protocol_event.h"
#include "platform/base/status_code.h"
#include "platform/base/variable.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/console_control.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/loaded_image.h"
#include "resources/strings.h"

namespace {

constexpr uint32_t kCodeReadyToBoot = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1001;
constexpr uint32_t kCodeLoadFailed = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1002;
constexpr uint32_t kCodeBootFailed = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1003;

constexpr uint32_t kBoxKindAlarm = 5;

void ShowViolationBox() {
  SetTextModeForScreen();
  ClearTextScreen();
  const EFI_STRING_ID ok = Str::Ok;
  uint8_t choice = 0;
  ShowMessageBoxEx(HiiText(Str::SecureBootViolation).c_str(), HiiText(Str::InvalidSignature).c_str(), nullptr,
                   kBoxKindAlarm, kBoxChoices, &ok, 1, nullptr, 0, &choice, nullptr);
}

EFI_STATUS SignalReadyToBoot() {
  const EFI_STATUS status = SignalEventGroup(kReadyToBootEventGroup);
  if (!EFI_ERROR(status)) ReportStatusCode(EFI_PROGRESS_CODE, kCodeReadyToBoot);
  return status;
}

void PrepareForLegacyBoot() {
  CallHook(HOOK_BEFORE_LEGACY_BOOT);
  RemoveBgrtTable();
}

// The boot-logo table's offsets hold only in the mode that the logo was drawn in.
void PrepareForEfiBoot() {
  CallHook(HOOK_BEFORE_EFI_BOOT, CancelPostKeyTimer);
  if (gLogoScreenSize != ScreenSize() && gLogoScreenSize != GetScreenResolution()) SetGopModeNearest(gLogoScreenSize);
  SignalProtocolEvent(kEventBeforeEfiBoot);
  WatchForShell();
}

EFI_STATUS HandOff(bool legacy) {
  legacy ? PrepareForLegacyBoot() : PrepareForEfiBoot();
  const auto* hand_off = LocateProtocol<BOOT_HAND_OFF_PROTOCOL>();
  const EFI_STATUS status = hand_off ? hand_off->Launch() : EFI_UNSUPPORTED;
  SignalProtocolEvent(kEventAfterBoot);
  return status;
}

void LeaveGraphicsMode() {
  EFI_CONSOLE_CONTROL_SCREEN_MODE mode = EfiConsoleControlScreenText;
  if (gConsoleControl) gConsoleControl->GetMode(gConsoleControl, &mode, nullptr, nullptr);
  if (mode == EfiConsoleControlScreenText) return;
  SwitchConsoleToText();
  ReinstallBgrtTable();
}

EFI_STATUS LaunchLegacy(const EFI_DEVICE_PATH_PROTOCOL* path) {
  LeaveGraphicsMode();
  PrepareForLegacyBoot();
  EFI_STATUS status = GetLegacyBiosProtocol();
  if (!EFI_ERROR(status)) status = gLegacyBios->LegacyBoot(gLegacyBios, path, 0, nullptr);
  ShowSecureBootViolation(status);
  CallHook(HOOK_AFTER_LEGACY_BOOT);
  return status;
}

EFI_STATUS LoadOrExplain(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_HANDLE* image) {
  const EFI_STATUS status = LoadBootImage(path, image);
  ShowImageLoadViolation(status);
  return status;
}

// Reading makes the driver of a removable drive notice that its medium has changed.
void TouchMedium(EFI_HANDLE volume) {
  auto* block_io = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(volume);
  if (!block_io) return;
  Buffer block = Buffer::Allocate(block_io->Media->BlockSize);
  if (block) block_io->ReadBlocks(block_io, block_io->Media->MediaId, 0, block.size(), block.data());
}

EFI_STATUS LoadRemovableMediaFile(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_HANDLE* image) {
  EFI_HANDLE volume = FindUsbBootFileSystem(path);
  if (!volume) {
    const EFI_DEVICE_PATH_PROTOCOL* rest = nullptr;
    volume = LocateOnPath(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, path, &rest);
    if (!IsPathEnd(rest)) return EFI_NOT_FOUND;
  }
  const DevicePathPtr file = FileDevicePath(volume, kRemovableMediaFile);
  if (!file) return EFI_NOT_FOUND;
  TouchMedium(volume);
  return LoadOrExplain(file.get(), image);
}

EFI_STATUS LoadOption(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_HANDLE* image) {
  DevicePathPtr expanded;
  if (IsNode(path, MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP)) {
    expanded = ExpandHardDrivePath(path);
    if (!expanded) return EFI_NOT_FOUND;
    path = expanded.get();
  }
  EFI_STATUS status = LoadOrExplain(path, image);
  if (EFI_ERROR(status) && !EFI_ERROR(RepairBootDevice(path))) status = LoadOrExplain(path, image);
  return EFI_ERROR(status) ? LoadRemovableMediaFile(path, image) : status;
}

EFI_STATUS StartLoadedImage(EFI_HANDLE image, ByteSpan optional_data) {
  if (gST->ConOut) gST->ConOut->EnableCursor(gST->ConOut, false);
  // A copy, because what is started may call back into setup and delete the option.
  std::vector<uint8_t> load_options(optional_data.begin(), optional_data.end());
  if (auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image)) {
    loaded->LoadOptions = load_options.empty() ? nullptr : load_options.data();
    loaded->LoadOptionsSize = static_cast<uint32_t>(load_options.size());
  }
  PrepareForEfiBoot();
  const EFI_STATUS status = gBS->StartImage(image, nullptr, nullptr);
  StopWatchingForShell();
  CallHook(HOOK_AFTER_EFI_BOOT);
  SignalProtocolEvent(kEventAfterBoot);
  ClearGraphicsScreen();
  return status;
}

EFI_STATUS LaunchEfi(const EFI_DEVICE_PATH_PROTOCOL* path, ByteSpan optional_data, bool report) {
  const ScopedApplicationTpl application_level;
  EFI_HANDLE image = nullptr;
  EFI_STATUS status = LoadOption(path, &image);
  if (EFI_ERROR(status)) {
    if (report) ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, kCodeLoadFailed);
    return status;
  }
  status = StartLoadedImage(image, optional_data);
  if (!EFI_ERROR(status)) {
    ReinstallBgrtTable();
    return status;
  }
  if (report) ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, kCodeBootFailed);
  ClearScreenBuffer();
  ClearConsole(kWhiteOnBlack);
  MarkScreenDirty();
  return status;
}

// A launch from a boot menu is announced by a marker protocol, while BootCurrent already names the option.
EFI_STATUS LaunchAsCurrent(const BOOT_OPTION& option, bool from_boot_menu = false) {
  const uint16_t number = option.Number;
  DebugPrint("booting Boot%04X: %s\n", number, option.Description);
  SetVariableData(u"BootCurrent", kGlobalVariableGuid, kVariableRuntime, BytesOf(number));
  EFI_HANDLE marker = nullptr;
  if (from_boot_menu) InstallProtocol<void>(marker, nullptr, kBootMenuLaunchMarker);
  const EFI_STATUS status = LaunchBootOption(option.Path(), option.OptionalData, true);
  if (from_boot_menu) UninstallProtocol<void>(marker, nullptr, kBootMenuLaunchMarker);
  DeleteVariable(u"BootCurrent", kGlobalVariableGuid);
  DebugPrint("Boot%04X returned: %r\n", number, status);
  return status;
}

// Tries the path that `make_path` gives for each handle with the protocol. An attempt may connect or remove devices,
// so the handles are listed afresh each time.
template <typename MakePath>
EFI_STATUS BootFromEach(const EFI_GUID& protocol, MakePath make_path) {
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (size_t index = 0; EFI_ERROR(status); ++index) {
    const std::vector<EFI_HANDLE> handles = LocateHandles(protocol);
    if (index >= handles.size()) break;
    if (const DevicePathPtr path = make_path(handles[index])) status = LaunchBootOption(path.get(), {}, false);
  }
  return status;
}

}  // namespace

EFI_STATUS LaunchBootOption(const EFI_DEVICE_PATH_PROTOCOL* path, ByteSpan optional_data, bool report) {
  const POST_STATE state_before = std::exchange(gPostState, POST_STATE_BOOT);
  if (const EFI_STATUS status = SignalReadyToBoot(); EFI_ERROR(status)) return status;
  FreezeSecuredDrives();

  const bool legacy = IsNode(path, BBS_DEVICE_PATH, BBS_BBS_DP);
  if (gPendingBootFlow == BOOT_FLOW_BOOT_ONCE) return HandOff(legacy);

  SetTextScreenSize(kMaxScreenColumns, kMaxScreenRows);
  const EFI_STATUS status = legacy ? LaunchLegacy(path) : LaunchEfi(path, optional_data, report);
  gPostState = state_before;
  if (legacy) SignalProtocolEvent(kEventAfterBoot);
  return status;
}

EFI_STATUS BootOptionByNumber(uint16_t number, std::span<const uint16_t> remaining) {
  const BOOT_OPTION* option = FindBootOption(number);
  if (!option) return EFI_NOT_FOUND;
  if (gPendingBootFlow != BOOT_FLOW_BOOT_ONCE) PrepareLegacyBootPriorities(*option, remaining);
  return LaunchAsCurrent(*option);
}

EFI_STATUS LaunchBootMenuEntry(size_t index) {
  CallHook(HOOK_BEFORE_BOOT_MENU_BOOT);
  const auto entry = FindBootMenuEntry(index);
  if (!entry) return gBootOptions.empty() ? EFI_NOT_FOUND : EFI_OUT_OF_RESOURCES;
  if (entry->option->IsLegacy() && EFI_ERROR(PrioritizeLegacyDevice(*entry->option, entry->device))) {
    return EFI_UNSUPPORTED;
  }
  return LaunchAsCurrent(*entry->option, true);
}

EFI_STATUS BootFvFileByGuid(const EFI_GUID& file_name) {
  const MEDIA_FW_VOL_FILEPATH_DEVICE_PATH file = {{MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP, sizeof(file)}, file_name};
  return BootFromEach(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid, [&file](EFI_HANDLE volume) {
    const auto* path = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(volume);
    return path ? EfiAppendDevicePathNode(path, &file.Header) : nullptr;
  });
}

EFI_STATUS BootFileOnAnyFileSystem(std::u16string_view path) {
  return BootFromEach(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid,
                      [path](EFI_HANDLE volume) { return FileDevicePath(volume, path); });
}

void ShowSecureBootViolation(EFI_STATUS legacy_boot_status) {
  if (legacy_boot_status == EFI_SECURITY_VIOLATION) ShowViolationBox();
}

void ShowImageLoadViolation(EFI_STATUS load_status) {
  if (load_status != EFI_SECURITY_VIOLATION && load_status != EFI_ACCESS_DENIED) return;
  {
    // In this state a text box puts back what it covered.
    const ScopedValue state(gPostState, POST_STATE_GUI_SETUP);
    ShowViolationBox();
  }
  ReinstallBgrtTable();
}
