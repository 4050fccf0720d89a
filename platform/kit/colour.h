// Colours as callers name them, and pixels as bitmaps hold them.
#pragma once

#include <array>
#include <cstdint>

// 0xAARRGGBB, the channels independent of the alpha.
using Colour = uint32_t;

// 0xAARRGGBB with the channels already multiplied by the alpha. In memory that is blue, green, red, alpha: what
// Graphics Output's Blt takes.
using Pixel = uint32_t;

// Rows for red, green, blue and alpha; each weighs the four channels in that order and adds an offset in 0..255.
using ColourMatrix = std::array<float, 20>;

constexpr Colour kOpaqueBlack = 0xFF000000;
constexpr Colour kOpaqueWhite = 0xFFFFFFFF;

// The alpha, or the coverage, that hides whatever lies below.
constexpr uint8_t kFullAlpha = 0xFF;

constexpr uint32_t AlphaOf(uint32_t argb) { return argb >> 24; }

// Multiplies all four channels by factor / 255, rounded to the nearest.
constexpr Pixel ScalePixel(Pixel pixel, uint32_t factor) {
  constexpr uint32_t kEvenBytes = 0x00FF00FF;
  const uint32_t red_blue = (pixel & kEvenBytes) * factor + 0x00800080;
  const uint32_t alpha_green = (pixel >> 8 & kEvenBytes) * factor + 0x00800080;
  return ((red_blue + (red_blue >> 8 & kEvenBytes)) >> 8 & kEvenBytes) |
         ((alpha_green + (alpha_green >> 8 & kEvenBytes)) & ~kEvenBytes);
}

constexpr Pixel Premultiply(Colour colour) { return ScalePixel(colour | kOpaqueBlack, AlphaOf(colour)); }
constexpr Pixel SourceOver(Pixel source, Pixel below) {
  return source + ScalePixel(below, kFullAlpha - AlphaOf(source));
}
