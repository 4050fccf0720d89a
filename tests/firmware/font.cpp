/*
 * Draws text as solid rectangles so that tests can run code that needs the font protocol. Both
 * services check the task priority, take their memory from the present machine and hand it over to
 * the caller. GetGlyph makes an image of one character, while StringToImage draws into the
 * caller's image or a new one. Connect must run before the protocol can be found.
 */
#include "tests/firmware/font.h"

#include <algorithm>

#include "tests/firmware/firmware.h"

namespace fake {
namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr Pixel kLightGrey{0x98, 0x98, 0x98, 0};
constexpr size_t kBaseline = 15;
constexpr uint16_t kDefaultImageWidth = 800;
constexpr uint16_t kDefaultImageHeight = 600;

size_t GlyphWidth(char16_t character) { return Font::kNarrowWidth * (Font::IsWide(character) ? 2 : 1); }

// The image takes two blocks, the header and its bitmap, which the caller frees separately. If the
// second allocation fails, the first is given back.
EFI_IMAGE_OUTPUT* NewImage(uint16_t width, uint16_t height) {
  Memory& memory = Firmware().memory;
  const EFI_IMAGE_OUTPUT image{width, height, static_cast<Pixel*>(memory.Allocate(width * height * sizeof(Pixel)))};
  if (!image.Bitmap) return nullptr;
  std::fill_n(image.Bitmap, width * height, Pixel{});
  void* copy = memory.Copy(&image, sizeof(image));
  if (!copy) memory.Free(image.Bitmap);
  return static_cast<EFI_IMAGE_OUTPUT*>(copy);
}

// Clips at the bottom edge only. The caller must make sure that x plus the glyph's width fits the
// image.
void DrawGlyph(EFI_IMAGE_OUTPUT& image, size_t x, size_t y, char16_t character, const EFI_FONT_DISPLAY_INFO* colors) {
  const Pixel foreground = colors ? colors->ForegroundColor : kLightGrey;
  const Pixel background = colors ? colors->BackgroundColor : Pixel{};
  for (size_t row = y; row < std::min<size_t>(y + Font::kHeight, image.Height); ++row) {
    std::fill_n(image.Bitmap + row * image.Width + x, GlyphWidth(character),
                character == u' ' ? background : foreground);
  }
}

EFI_STATUS GetGlyph(const EFI_HII_FONT_PROTOCOL*, char16_t character, const EFI_FONT_DISPLAY_INFO* colors,
                    EFI_IMAGE_OUTPUT** image, size_t* baseline) {
  RequireTpl(TPL_NOTIFY, "GetGlyph");
  if (!image || *image) return EFI_INVALID_PARAMETER;
  // Counted before the check for missing glyphs, so requests that end in a warning count too.
  ++Firmware().font.glyph_requests;
  if (character < u' ' || Firmware().font.missing.contains(character)) return EFI_WARN_UNKNOWN_GLYPH;
  *image = NewImage(GlyphWidth(character), Font::kHeight);
  if (!*image) return EFI_OUT_OF_RESOURCES;
  DrawGlyph(**image, 0, 0, character, colors);
  if (baseline) *baseline = kBaseline;
  return EFI_SUCCESS;
}

// Draws the text's first line, as far as it fits.
EFI_STATUS StringToImage(const EFI_HII_FONT_PROTOCOL*, uint32_t, const char16_t* text,
                         const EFI_FONT_DISPLAY_INFO* colors, EFI_IMAGE_OUTPUT** image, size_t x, size_t y,
                         EFI_HII_ROW_INFO** rows, size_t* row_count, size_t*) {
  RequireTpl(TPL_NOTIFY, "StringToImage");
  if (!text || !image) return EFI_INVALID_PARAMETER;
  // Allocated before the image, so a failure here leaves *image untouched.
  auto* row = rows ? static_cast<EFI_HII_ROW_INFO*>(Firmware().memory.Allocate(sizeof(EFI_HII_ROW_INFO))) : nullptr;
  if (rows && !row) return EFI_OUT_OF_RESOURCES;
  if (!*image && !(*image = NewImage(kDefaultImageWidth, kDefaultImageHeight))) {
    if (row) Firmware().memory.Free(row);
    return EFI_OUT_OF_RESOURCES;
  }
  size_t length = 0, width = 0;
  // The terminating null is below the space and ends the loop, as does a line break. With x = 790
  // in an image 800 wide, one narrow glyph ends at 798 and a second would need 806, so it is left
  // out.
  for (; text[length] >= u' ' && x + width + GlyphWidth(text[length]) <= (*image)->Width; ++length) {
    DrawGlyph(**image, x + width, y, text[length], colors);
    width += GlyphWidth(text[length]);
  }
  // The end index is inclusive: "Abc" gives 0 to 2 and a width of 24. Empty text also gives 0 to
  // 0, and only the width of 0 tells it from a single character.
  if (rows) *(*rows = row) = {0, length ? length - 1 : 0, Font::kHeight, width, Font::kHeight - kBaseline};
  if (row_count) *row_count = 1;
  return EFI_SUCCESS;
}

}  // namespace

void Font::Connect() {
  protocol_.GetGlyph = GetGlyph;
  protocol_.StringToImage = StringToImage;
  Firmware().protocols.Install(&protocol_);
}

}  // namespace fake
