// The styles that the shared dialogs have in common, beyond those of the theme.
#pragma once

#include "app/theme.h"

namespace dialog_look {

constexpr int32_t kBandTop = 229;
// The dialogs that show a list stack their parts in a column in the middle of the band.
constexpr int32_t kColumnLeft = 256;
constexpr int32_t kColumnWidth = 512;

constexpr auto Heading(int32_t width) { return theme::DialogText(width, theme::kTitle); }
constexpr auto Body(int32_t width) { return theme::DialogText(width, theme::kMedium); }

constexpr auto Separator() {
  constexpr uint32_t kGrey = 0xFF777777;
  return Size(kColumnWidth, 10) + Set(Property::TextColour, kGrey);
}

// Frameless, on the band itself. It keeps its height and scrolls.
constexpr auto ColumnList(int32_t height) {
  return Size(kColumnWidth, height) + theme::List() + Set(Property::FontKey, &theme::kDialogFont) +
         Set(Property::FitRows, false) + Set(Property::FillColour, theme::kBand) +
         Set(Property::BorderColour, theme::kBand) + Set(Property::RowHoverBackground, theme::kPanel);
}

}  // namespace dialog_look
