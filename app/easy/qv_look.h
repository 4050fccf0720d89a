// The styles that the sections of the easy mode share.
#pragma once

#include "app/layout/template.h"
#include "app/theme.h"

namespace qv_look {

// 16 x 16, in front of the headings.
enum : PictureId { kBoardIcon = 8210, kTemperatureIcon, kMemoryIcon, kDrivesIcon, kCurveIcon, kTuningIcon, kBootIcon };

constexpr int32_t kColumnWidth = 297;
constexpr int32_t kColumnMargin = 16;

// An icon at `x` and a title beside it, at the top of a box.
constexpr auto Heading(StyleId icon, StyleId title, PictureId picture, int32_t x, int32_t width) {
  return Style(icon, At(x, 14), theme::Icon(picture)) +
         Style(title, Box(x + 24, 9, width - 24, 26), theme::Line(theme::kLarge));
}

// The line at the top of a section.
constexpr auto Rule() { return theme::Hairline(22, 0, 686); }
constexpr auto ColumnRule() { return theme::Hairline(kColumnMargin, 0, kColumnWidth - 2 * kColumnMargin); }

}  // namespace qv_look
