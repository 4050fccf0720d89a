#include "platform/kit/image_decoder.h"

namespace {

Pixel ReadPixel(const uint8_t* row, size_t column, RowFormat format) {
  if (format == RowFormat::Rgb) {
    const uint8_t* rgb = row + column * 3;
    return kOpaqueBlack | rgb[0] << 16 | rgb[1] << 8 | rgb[2];
  }
  Colour colour;
  std::memcpy(&colour, row + column * sizeof(colour), sizeof(colour));
  return format == RowFormat::Bgrx || AlphaOf(colour) == kFullAlpha ? colour | kOpaqueBlack : Premultiply(colour);
}

}  // namespace

bool ImageDecoder::Decode(Stream& stream, Bitmap& bitmap) {
  if (OnDecode(stream, bitmap)) return true;
  bitmap.Reset();
  return false;
}

bool ImageDecoder::IsUsableSize(uint64_t width, uint64_t height) {
  return width > 0 && height > 0 && width <= Bitmap::kMaxSide && height <= Bitmap::kMaxSide &&
         width * height <= kMaxPixels;
}

bool ImageDecoder::SampleRows(const uint8_t* rows, size_t row_bytes, RowFormat format, int32_t width, int32_t height,
                              Bitmap& bitmap) const {
  const size_t step_x = std::min(sample_size_, width);
  const size_t step_y = std::min(sample_size_, height);
  if (!bitmap.Allocate(width / step_x, height / step_y)) return false;
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = rows + (y * step_y + step_y / 2) * row_bytes;
    Pixel* pixels = bitmap.Row(y);
    for (int32_t x = 0, end = bitmap.Width(); x < end; ++x) pixels[x] = ReadPixel(row, x * step_x + step_x / 2, format);
  }
  bitmap.DetectOpacity();
  return true;
}
