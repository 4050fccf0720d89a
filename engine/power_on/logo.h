// Pictures on the power-on screen. What the logo code draws is recorded, so that it can be read back for the
// operating system (see boot_logo_table.h).
#pragma once

#include <optional>
#include <span>

#include "engine/power_on/video.h"
#include "platform/uefi/engine_service.h"

// The logo is scaled to 40 % of the screen and announced to the operating system.
extern bool gLogoScaling;
// The screen size at the last logo draw, to which a boot launch returns; 0 x 0 before the first.
extern ScreenSize gLogoScreenSize;
// The last power-on logo's size before scaling.
extern ScreenSize gLogoImageSize;

// While one exists, everything that DrawBltImage draws extends its rectangle.
class DrawRecording {
 public:
  DrawRecording();
  ~DrawRecording();
  DrawRecording(const DrawRecording&) = delete;
  DrawRecording& operator=(const DrawRecording&) = delete;

  void Add(const ScreenRect& drawn);
  const std::optional<ScreenRect>& RecordedRectangle() const { return rectangle_; }

 private:
  DrawRecording* outer_;
  std::optional<ScreenRect> rectangle_;
};

// Draws what lies on the screen of a picture whose rows are `row_pixels` apart.
void DrawBltImage(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* blt, Placement placement, size_t width, size_t height, size_t x,
                  size_t y, size_t row_pixels);

// Decodes and draws a BMP or JPEG file. With `fit_screen` a picture that is too large changes the video mode.
EFI_STATUS DrawLogoImage(std::span<const uint8_t> image, Placement placement, size_t x, size_t y, bool fit_screen,
                         ScreenSize* image_size = nullptr);

// From 4K on, a picture replaces the tiny text prompt.
bool IsUhdScreen();
inline constexpr EFI_GUID kUhdPromptFile = Guid("88EAB212-C64F-4DE0-B83C-0DBE614EEACC");

// Both draw where the prompt belongs.
void DrawPromptText(const char16_t* text);
void DrawPromptPicture(std::span<const uint8_t> file);

// Handlers of HOOK_SHOW_POST_LOGO.
void ShowPostLogo();
void DrawUhdPostPicture();
