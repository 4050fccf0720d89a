#include "engine/power_on/progress_bar.h"

#include <algorithm>

#include "engine/engine_state.h"

ProgressBar gProgressBar;

namespace {

constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kGrey = {0xC0, 0xC0, 0xC0, 0};
constexpr size_t kFrameWidth = 2;

void DrawFrame(const ScreenRect& area, EFI_GRAPHICS_OUTPUT_BLT_PIXEL colour) {
  const size_t across = std::min(kFrameWidth, area.width);
  const size_t down = std::min(kFrameWidth, area.height);
  FillScreenRect({area.x, area.y, area.width, down}, colour);
  FillScreenRect({area.x, area.y + area.height - down, area.width, down}, colour);
  FillScreenRect({area.x, area.y, across, area.height}, colour);
  FillScreenRect({area.x + area.width - across, area.y, across, area.height}, colour);
}

}  // namespace

EFI_STATUS OpenProgressBar(const ScreenRect& area, size_t steps) {
  if (steps == 0) return EFI_INVALID_PARAMETER;
  const size_t step_width = area.width / steps;
  gProgressBar = {.bar = {area.x, area.y, steps * step_width, area.height},
                  .step_width = step_width,
                  .frame = kGrey,
                  .fill = kGrey,
                  .open = true};
  return EFI_SUCCESS;
}

void DrawProgressStep() {
  ProgressBar& progress = gProgressBar;
  progress.filled_width += progress.step_width;
  if (!progress.graphics || progress.filled_width > progress.bar.width) return;

  FillScreenRect(progress.bar, progress.background);
  FillScreenRect({progress.bar.x, progress.bar.y, progress.filled_width, progress.bar.height}, progress.fill);
  DrawFrame(progress.bar, progress.frame);
}

void FillScreenRect(const ScreenRect& area, EFI_GRAPHICS_OUTPUT_BLT_PIXEL colour) {
  if (!gQuietBoot || !gGraphicsOutput) return;
  gGraphicsOutput->Blt(gGraphicsOutput, &colour, EfiBltVideoFill, 0, 0, area.x, area.y, area.width, area.height, 0);
}
