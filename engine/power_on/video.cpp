#include "engine/power_on/video.h"

#include <optional>
#include <vector>

#include "engine/engine_state.h"
#include "engine/power_on/boot_logo_table.h"
#include "engine/security/passwords.h"
#include "engine/startup.h"
#include "engine/text_ui.h"
#include "platform/base/protocol.h"
#include "platform/base/variable.h"
#include "platform/uefi/console_control.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/edid.h"

namespace {

constexpr ScreenSize kStandardSize = {1024, 768};
constexpr uint8_t kQuietBootAutoLogo = 2;

constexpr size_t kEdidBlockSize = 128;
constexpr size_t kEdidFeatures = 24;
constexpr uint8_t kEdidFirstTimingIsNative = 0x02;
constexpr size_t kEdidWidth = 56;
constexpr size_t kEdidHeight = 59;

struct VideoMode {
  uint32_t number;
  ScreenSize size;
};

std::vector<VideoMode> ListModes(EFI_GRAPHICS_OUTPUT_PROTOCOL* output) {
  std::vector<VideoMode> modes;
  for (uint32_t number = 0; number < output->Mode->MaxMode; ++number) {
    PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> info;
    size_t info_size = 0;
    if (EFI_ERROR(output->QueryMode(output, number, &info_size, Out(info)))) continue;
    modes.push_back({number, {info->HorizontalResolution, info->VerticalResolution}});
  }
  return modes;
}

size_t Distance(size_t a, size_t b) { return a > b ? a - b : b - a; }

EFI_HANDLE FindDisplay() {
  for (EFI_HANDLE handle : LocateHandles<EFI_GRAPHICS_OUTPUT_PROTOCOL>()) {
    if (HandleHasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid)) return handle;
  }
  return nullptr;
}

std::optional<ScreenSize> NativeSize(const EFI_EDID_DISCOVERED_PROTOCOL& display) {
  const uint8_t* edid = display.Edid;
  if (!edid || display.SizeOfEdid < kEdidBlockSize || !(edid[kEdidFeatures] & kEdidFirstTimingIsNative)) return {};
  // The upper four bits of each size are two bytes further on.
  auto pixels = [edid](size_t offset) { return static_cast<size_t>(edid[offset + 2] >> 4 << 8 | edid[offset]); };
  const ScreenSize size = {pixels(kEdidWidth), pixels(kEdidHeight)};
  return size.width && size.height ? std::optional(size) : std::nullopt;
}

std::optional<uint32_t> ChooseMode(std::span<const VideoMode> modes, std::optional<ScreenSize> native) {
  std::optional<uint32_t> exact, same_shape, standard;
  for (const auto& [number, size] : modes) {
    if (size == native) exact = number;
    if (native && native->width * size.height == native->height * size.width) same_shape = number;
    if (size == kStandardSize) standard = number;
  }
  return exact ? exact : same_shape ? same_shape : standard;
}

void SetConsoleMode(EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
  if (gConsoleControl) gConsoleControl->SetMode(gConsoleControl, mode);
}

}  // namespace

ScreenSize GetScreenResolution() {
  if (!gGraphicsOutput) return {};
  return {gGraphicsOutput->Mode->Info->HorizontalResolution, gGraphicsOutput->Mode->Info->VerticalResolution};
}

EFI_STATUS SetGopModeNearest(ScreenSize wanted) {
  if (!gGraphicsOutput) return EFI_UNSUPPORTED;
  std::optional<uint32_t> nearest;
  size_t least = SIZE_MAX;
  for (const auto& [number, size] : ListModes(gGraphicsOutput)) {
    const size_t distance = Distance(size.width, wanted.width) + Distance(size.height, wanted.height);
    if (distance > least) continue;
    least = distance;
    nearest = number;
  }
  return nearest ? gGraphicsOutput->SetMode(gGraphicsOutput, *nearest) : EFI_NOT_FOUND;
}

bool IsAutoLogoSelected() {
  const auto stored = GetVariableAs<PasswordVariable>(PasswordVariable::kName, PasswordVariable::kGuid);
  return stored && stored->QuietBoot == kQuietBootAutoLogo;
}

void SetNativeVideoMode() {
  const EFI_HANDLE display = FindDisplay();
  if (!display) return;
  const auto* edid = HandleProtocol<EFI_EDID_DISCOVERED_PROTOCOL>(display);
  if (edid && !IsAutoLogoSelected()) return ClearGraphicsScreen();

  auto* output = HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(display);
  const auto mode = ChooseMode(ListModes(output), edid ? NativeSize(*edid) : std::nullopt);
  if (!mode) return;
  output->SetMode(output, *mode);
  ClearGraphicsScreen();
}

void SwitchConsoleToText() { SetConsoleMode(EfiConsoleControlScreenText); }

void SwitchConsoleToGraphics() { SetConsoleMode(EfiConsoleControlScreenGraphics); }

BltImage ReadScreenArea(const ScreenRect& area) {
  BltImage picture;
  if (!gGraphicsOutput || EFI_ERROR(picture.Resize(area.width, area.height)) ||
      EFI_ERROR(gGraphicsOutput->Blt(gGraphicsOutput, picture.pixels(), EfiBltVideoToBltBuffer, area.x, area.y, 0, 0,
                                     area.width, area.height, 0))) {
    picture.Clear();
  }
  return picture;
}

BltImage ReadWholeScreen() {
  const ScreenSize screen = GetScreenResolution();
  return ReadScreenArea({0, 0, screen.width, screen.height});
}

void WriteWholeScreen(const BltImage& picture) {
  if (!gGraphicsOutput || picture.empty()) return;
  gGraphicsOutput->Blt(gGraphicsOutput, const_cast<BltImage::Pixel*>(picture.pixels()), EfiBltBufferToVideo, 0, 0, 0, 0,
                       picture.width(), picture.height(), 0);
}

void TakeLogoOffScreen() {
  ClearGraphicsScreen();
  ReinstallBgrtTable();
}

void ReplaceLogoWithTextScreen() {
  TakeLogoOffScreen();
  InitTextPostScreen();
}

BltImage SaveScreen() {
  RefreshGraphicsOutput();
  return gQuietBoot ? ReadWholeScreen() : BltImage();
}

void RestoreScreen(const BltImage& saved) {
  if (!saved.empty()) {
    SwitchConsoleToGraphics();
    const ScreenSize size = {saved.width(), saved.height()};
    if (size != GetScreenResolution()) SetGopModeNearest(size);
    WriteWholeScreen(saved);
  }
  if (gST->ConOut && (!gQuietBoot || !gGraphicsOutput)) {
    ClearScreenBuffer();
    ReplaceLogoWithTextScreen();
  }
}
