#include "engine/power_on/logo.h"

#include <algorithm>
#include <utility>

#include "engine/engine_state.h"
#include "engine/firmware_files.h"
#include "engine/power_on/boot_logo_table.h"
#include "engine/power_on/service.h"
#include "engine/startup.h"
#include "platform/base/protocol.h"
#include "platform/pictures/bmp.h"
#include "platform/pictures/jpeg.h"
#include "platform/uefi/oem_badging.h"

bool gLogoScaling = true;
ScreenSize gLogoScreenSize;
ScreenSize gLogoImageSize;

namespace {

constexpr EFI_GUID kLogoFile = Guid("7BB28B99-61BB-11D5-9A5D-0090273FC14D");

constexpr ScreenSize kUhdSize = {3840, 2160};

constexpr char16_t kPrompt[] = u"Please press DEL or F2 to enter UEFI BIOS setting";
constexpr size_t kPromptMargin = 60;
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kPromptColour = {0x98, 0x98, 0x98, 0};

DrawRecording* recording = nullptr;

// A logo takes up to 40 % of the screen each way, and its middle lies on the golden section.
size_t LogoShare(size_t length) { return length * 4 / 10; }
size_t GoldenTop(size_t screen_height, size_t height) { return screen_height * 382 / 1000 - height / 2; }

bool FitsInto(ScreenSize picture, ScreenSize room) {
  return picture.width <= room.width && picture.height <= room.height;
}

// Coordinates are signed, but come and go as size_t: the arithmetic wraps, and only Clip looks at the sign.
std::pair<size_t, size_t> PlaceOnScreen(Placement placement, ScreenSize picture, size_t x, size_t y) {
  const ScreenSize screen = GetScreenResolution();
  const size_t right = screen.width - picture.width - x;
  const size_t bottom = screen.height - picture.height - y;
  const size_t centre = static_cast<int64_t>(screen.width - picture.width) / 2;
  const size_t middle = static_cast<int64_t>(screen.height - picture.height) / 2;
  const bool small = FitsInto(picture, {LogoShare(screen.width), LogoShare(screen.height)});
  switch (placement) {
    case Placement::Top:
      return {centre, y};
    case Placement::TopRight:
      return {right, y};
    case Placement::Right:
      return {right, middle};
    case Placement::BottomRight:
      return {right, bottom};
    case Placement::Bottom:
      return {centre, bottom};
    case Placement::BottomLeft:
      return {x, bottom};
    case Placement::Left:
      return {x, middle};
    case Placement::Centre:
      return {centre, small ? GoldenTop(screen.height, picture.height) : middle};
    default:
      return {x, y};
  }
}

// The visible part of a picture along one axis.
struct Visible {
  size_t skipped;
  size_t start;
  size_t length;
};

Visible Clip(size_t origin, size_t length, size_t screen_length) {
  const bool negative = static_cast<int64_t>(origin) < 0;
  const size_t skipped = negative ? -origin : 0;
  const size_t start = negative ? 0 : origin;
  if (skipped >= length || start >= screen_length) return {};
  return {skipped, start, std::min(length - skipped, screen_length - start)};
}

ScreenSize ScaledLogoSize(ScreenSize logo, ScreenSize screen) {
  ScreenSize size = {LogoShare(screen.width), LogoShare(screen.height)};
  if (size.height * logo.width < size.width * logo.height) {
    size.width = LogoShare(logo.width * screen.height) / logo.height;
  } else {
    size.height = LogoShare(logo.height * screen.width) / logo.width;
  }
  return size;
}

void DrawPicture(const BltImage& picture, Placement placement, size_t x, size_t y) {
  DrawBltImage(picture.pixels(), placement, picture.width(), picture.height(), x, y, picture.width());
}

// False when there is no memory for the scaled copy.
bool DrawScaled(const BltImage& logo, Placement placement, size_t x, size_t y) {
  const ScreenSize screen = GetScreenResolution();
  const ScreenSize size = ScaledLogoSize({logo.width(), logo.height()}, screen);
  BltImage scaled;
  if (EFI_ERROR(scaled.Resize(size.width, size.height))) return false;
  ScaleBltBilinear(logo, &scaled);
  DrawPicture(scaled, placement, x, placement == Placement::Top ? GoldenTop(screen.height, size.height) : y);
  return true;
}

EFI_STATUS DrawBoardLogo(ByteSpan file) {
  gLogoScaling = IsAutoLogoSelected();
  if (gLogoScaling) SetNativeVideoMode();
  return DrawLogoImage(file, gLogoScaling ? Placement::Top : Placement::Centre, 0, 0, true, &gLogoImageSize);
}

// Only the very first picture may change the video mode, since that wipes the screen.
bool DrawBadges(bool screen_is_blank) {
  bool all_drawn = true;
  for (EFI_HANDLE handle : LocateHandles<EFI_OEM_BADGING_PROTOCOL>()) {
    auto* badging = HandleProtocol<EFI_OEM_BADGING_PROTOCOL>(handle);
    for (uint32_t instance = 0; badging;) {
      PoolPtr<uint8_t[]> image;
      uint32_t format = 0;
      size_t size = 0, x = 0, y = 0;
      Placement placement{};
      if (EFI_ERROR(badging->GetImage(badging, &instance, &format, Out(image), &size, &placement, &x, &y))) break;
      const bool fit_screen = std::exchange(screen_is_blank, false);
      all_drawn &= !EFI_ERROR(DrawLogoImage({image.get(), size}, placement, x, y, fit_screen, &gLogoImageSize));
    }
  }
  return all_drawn;
}

// `covered` gets the rectangle around all the pictures.
bool DrawLogoAndBadges(std::optional<ScreenRect>* covered) {
  const DrawRecording pictures;
  Buffer file;
  const bool has_logo = !EFI_ERROR(ReadFvFileByGuid(kLogoFile, &file));
  const bool logo_drawn = !has_logo || !EFI_ERROR(DrawBoardLogo(file));
  const bool badges_drawn = DrawBadges(!has_logo);
  *covered = pictures.RecordedRectangle();
  return logo_drawn && badges_drawn;
}

}  // namespace

DrawRecording::DrawRecording() : outer_(std::exchange(recording, this)) {}

DrawRecording::~DrawRecording() { recording = outer_; }

void DrawRecording::Add(const ScreenRect& drawn) {
  const ScreenRect before = rectangle_.value_or(drawn);
  const size_t left = std::min(before.x, drawn.x);
  const size_t top = std::min(before.y, drawn.y);
  rectangle_ = {left, top, std::max(before.x + before.width, drawn.x + drawn.width) - left,
                std::max(before.y + before.height, drawn.y + drawn.height) - top};
}

void DrawBltImage(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* blt, Placement placement, size_t width, size_t height, size_t x,
                  size_t y, size_t row_pixels) {
  const ScreenSize screen = GetScreenResolution();
  const auto [left, top] = PlaceOnScreen(placement, {width, height}, x, y);
  const Visible across = Clip(left, width, screen.width);
  const Visible down = Clip(top, height, screen.height);
  if (across.length == 0 || down.length == 0) return;

  gGraphicsOutput->Blt(gGraphicsOutput, const_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(blt), EfiBltBufferToVideo,
                       across.skipped, down.skipped, across.start, down.start, across.length, down.length,
                       row_pixels * sizeof(*blt));
  if (recording) recording->Add({across.start, down.start, across.length, down.length});
}

EFI_STATUS DrawLogoImage(ByteSpan image, Placement placement, size_t x, size_t y, bool fit_screen,
                         ScreenSize* image_size) {
  RefreshGraphicsOutput();
  if (!gGraphicsOutput) return EFI_UNSUPPORTED;
  BltImage logo;
  const EFI_STATUS status = IsBmp(image) ? ConvertBmpToBlt(image, &logo) : ConvertJpegToBlt(image, &logo);
  if (EFI_ERROR(status)) return status;
  const ScreenSize size = {logo.width(), logo.height()};
  if (image_size) *image_size = size;

  if (fit_screen && !gLogoScaling && !FitsInto(size, GetScreenResolution())) SetGopModeNearest(size);
  gLogoScreenSize = GetScreenResolution();

  if (recording && gLogoScaling && DrawScaled(logo, placement, x, y)) return EFI_SUCCESS;
  if (FitsInto(size, gLogoScreenSize)) DrawPicture(logo, placement, x, y);
  return EFI_SUCCESS;
}

bool IsUhdScreen() {
  const ScreenSize screen = GetScreenResolution();
  return screen.width >= kUhdSize.width || screen.height >= kUhdSize.height;
}

void DrawPromptText(const char16_t* text) {
  ShowQuietBootText(text, 0, kPromptMargin, Placement::Bottom, kPromptColour, {});
}

void DrawPromptPicture(ByteSpan file) {
  gLogoScaling = false;
  DrawLogoImage(file, Placement::Bottom, 0, 0, true);
}

void ShowPostLogo() {
  std::optional<ScreenRect> covered;
  if (!DrawLogoAndBadges(&covered)) return;
  if (covered && gLogoScaling) InstallBgrtTable(CaptureRecordedRegionBmp(*covered), covered->x, covered->y);
  if (!IsUhdScreen()) DrawPromptText(kPrompt);
}

void DrawUhdPostPicture() {
  Buffer file;
  if (IsUhdScreen() && !EFI_ERROR(ReadFvFileByGuid(kUhdPromptFile, &file))) DrawPromptPicture(file);
}
