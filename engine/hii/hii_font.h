// Measures and renders text with the firmware's HII font, for the text screen and the power-on screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/base/pool.h"
#include "platform/uefi/types.h"

inline constexpr size_t kWidthPerColumn = 19;

// kWidthPerColumn for every 8 pixels, so a narrow glyph is one text column and a wide one two.
size_t MeasureStringWidth(std::u16string_view text);
void FreeGlyphWidths();

struct TextBitmap {
  Buffer Pixels;  // 32 bits each, rows of Width pixels
  size_t Width = 0;
  size_t Height = 0;
};

// Renders the first line of `text`. Colours are Graphics Output pixels.
EFI_STATUS RenderStringToBitmap(std::u16string_view text, uint32_t foreground, uint32_t background, TextBitmap& bitmap);
