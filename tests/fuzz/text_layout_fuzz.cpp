// Any UTF-16 text, in any of a label's modes. Four bytes of settings come first. Sizes beyond the typeface's limits
// would be rare among small ones, so with bit 6 of the flags the size byte counts signed steps of 256 pixels.
#include "gui/fonts.h"
#include "gui/text_layout.h"
#include "platform/base/byte_reader.h"
#include "tests/firmware/firmware.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fake::Firmware();
  ByteReader input({data, size});
  const auto settings = input.Read<std::array<uint8_t, 4>>();
  if (!settings) return 0;
  const auto [flags, width, font_size, caret] = *settings;
  std::u16string text;
  while (const auto unit = input.U16()) text += *unit;

  TextLayout layout{.rect = {0, 0, width - 4, 2000},
                    .mode = static_cast<WrapMode>(flags & 3),
                    .placement = static_cast<TextPlacement>((flags >> 2 & 3) % 3),
                    .alignment = static_cast<float>((flags >> 4 & 3) % 3) / 2,
                    .caret = caret};
  const int32_t font_pixels = flags & 0x40 ? static_cast<int8_t>(font_size) * 256 : font_size % 40;
  TextLayoutSetText(layout, text, FindFont(font_pixels));
  TextLayoutMeasure(layout);

  Pixel pixels[64 * 32] = {};
  Bitmap bitmap(pixels, 64, 32);
  Canvas canvas(bitmap);
  TextLayoutDraw(layout, canvas, {.blur_radius = static_cast<float>(flags >> 7)});
  for (const TextLine& line : layout.lines) {
    if (line.start > line.end || line.end > layout.displayed.size()) __builtin_trap();
  }
  return 0;
}
