// Baseline JPEG: three components, 4:4:4 or 4:2:0, no restart intervals. One decoder serves two front ends, which
// differ in how they find the segments and in the pixels that they write.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "platform/pictures/blt_image.h"

inline constexpr size_t kJpegBlockSize = 64;
inline constexpr size_t kJpegMaxCodeLength = 16;

// A file's segments, checked for completeness. It points into the file.
struct JpegFrame {
  // Indexed by 0 for luminance and 1 for chroma.
  using Tables = std::array<std::span<const uint8_t>, 2>;

  uint32_t width = 0;
  uint32_t height = 0;
  // Luminance has twice the resolution of chroma in both directions.
  bool subsampled = false;
  Tables quantisation;
  // The number of codes of each length, then their symbols.
  Tables dc_huffman;
  Tables ac_huffman;
  std::span<const uint8_t> scan;
};

bool IsJpeg(std::span<const uint8_t> file);

// Walks from segment to segment and refuses any marker that a baseline file does not have.
std::optional<JpegFrame> JpegParseMarkersBlt(std::span<const uint8_t> jpeg);
// Hunts for the markers that it needs and passes over the rest, but demands a JFIF segment.
std::optional<JpegFrame> JpegParseMarkersRgb(std::span<const uint8_t> jpeg);

// Both write rows of `width` pixels, clip the picture to `width` x `height`, and fail on a damaged scan.
bool JpegDecodeToBlt(const JpegFrame& frame, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* output, uint32_t width, uint32_t height);
// Three bytes to a pixel: red, green, blue.
bool JpegDecodeToRgb(const JpegFrame& frame, uint8_t* output, uint32_t width, uint32_t height);

EFI_STATUS ConvertJpegToBlt(std::span<const uint8_t> jpeg, BltImage* image);

// 0x00RRGGBB from a luminance of 0 to 255 and chroma around 0.
uint32_t YCbCrToRgb(int32_t y, int32_t cb, int32_t cr);
// The inverse transform of values[0], values[stride] ... values[7 * stride], in place.
void JpegIdct8(int16_t* values, uint32_t stride);
