#include "engine/hii/hii_font.h"

#include <bit>
#include <optional>
#include <string>

#include "engine/hii/hii_protocols.h"

namespace {

constexpr size_t kCharacterCount = 0x10000;
constexpr size_t kPixelsPerColumn = 8;

Buffer gGlyphWidths;  // in pixels; 0 until it is known

struct ImageDeleter {
  void operator()(EFI_IMAGE_OUTPUT* image) const {
    if (image->Bitmap) gBS->FreePool(image->Bitmap);
    gBS->FreePool(image);
  }
};
using FontImage = std::unique_ptr<EFI_IMAGE_OUTPUT, ImageDeleter>;

// A character without a glyph counts as a space. It is asked for again next time, since a font may have arrived.
std::optional<uint8_t> GlyphWidth(char16_t character) {
  uint8_t& width = gGlyphWidths[character];
  if (width != 0) return width;
  FontImage glyph;
  const EFI_STATUS status = gHiiFont->GetGlyph(gHiiFont, character, nullptr, Out(glyph), nullptr);
  if (EFI_ERROR(status)) return std::nullopt;
  if (glyph && status != EFI_WARN_UNKNOWN_GLYPH) return width = static_cast<uint8_t>(glyph->Width);
  return character == ' ' ? 0 : GlyphWidth(' ');
}

}  // namespace

size_t MeasureStringWidth(std::u16string_view text) {
  if (!gGlyphWidths) gGlyphWidths = Buffer::Allocate(kCharacterCount);
  if (!gGlyphWidths || (!gHiiFont && EFI_ERROR(LocateHiiProtocols()))) return 0;
  size_t pixels = 0;
  for (char16_t character : text) {
    const auto width = GlyphWidth(character);
    if (!width) break;
    pixels += *width;
  }
  return pixels / kPixelsPerColumn * kWidthPerColumn;
}

void FreeGlyphWidths() { gGlyphWidths = {}; }

EFI_STATUS RenderStringToBitmap(std::u16string_view text, uint32_t foreground, uint32_t background,
                                TextBitmap& bitmap) {
  if (const EFI_STATUS status = LocateHiiProtocols(); EFI_ERROR(status)) return status;
  const std::u16string terminated(text);
  EFI_FONT_DISPLAY_INFO style{};
  style.ForegroundColor = std::bit_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(foreground);
  style.BackgroundColor = std::bit_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(background);
  PoolPtr<EFI_HII_ROW_INFO[]> rows;
  size_t row_count = 0;
  const auto render = [&](EFI_IMAGE_OUTPUT** image) {
    return gHiiFont->StringToImage(gHiiFont, EFI_HII_OUT_FLAG_WRAP, terminated.c_str(), &style, image, 0, 0, Out(rows),
                                   &row_count, nullptr);
  };

  // The protocol tells a text's size only by drawing it, on an image as large as a screen.
  FontImage trial;
  if (const EFI_STATUS status = render(Out(trial)); EFI_ERROR(status)) return status;
  trial.reset();
  if (!rows || row_count == 0) return EFI_NOT_FOUND;

  EFI_IMAGE_OUTPUT line{static_cast<uint16_t>(rows[0].LineWidth), static_cast<uint16_t>(rows[0].LineHeight), nullptr};
  Buffer pixels = Buffer::Allocate(size_t{line.Width} * line.Height * sizeof(*line.Bitmap));
  if (!pixels) return EFI_OUT_OF_RESOURCES;
  line.Bitmap = pixels.AsArray<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>().data();
  EFI_IMAGE_OUTPUT* target = &line;
  const EFI_STATUS status = render(&target);
  if (!EFI_ERROR(status)) bitmap = {std::move(pixels), line.Width, line.Height};
  return status;
}
