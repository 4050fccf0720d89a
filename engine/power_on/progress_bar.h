// The bar that other drivers advance below the logo.
#pragma once

#include "engine/power_on/video.h"

struct ProgressBar {
  ScreenRect bar;
  size_t step_width = 0;
  size_t filled_width = 0;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL background{};
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL frame{};
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL fill{};
  // Set when the logo appears and cleared by opening, so only a bar opened before the logo is ever drawn.
  bool graphics = false;
  bool open = false;
};

extern ProgressBar gProgressBar;

EFI_STATUS OpenProgressBar(const ScreenRect& area, size_t steps);
void DrawProgressStep();

// Draws only on the quiet-boot screen.
void FillScreenRect(const ScreenRect& area, EFI_GRAPHICS_OUTPUT_BLT_PIXEL colour);
