#include "platform/pictures/bmp.h"

#include <algorithm>

#include "platform/base/byte_reader.h"

namespace {

using Pixel = BltImage::Pixel;

constexpr size_t kFileHeaderSize = 14;
// Later forms of the information header only add fields after these 40 bytes.
constexpr uint32_t kInfoHeaderSize = 40;
constexpr size_t kPaletteEntrySize = 4;
static_assert(sizeof(BMP_HEADER) == kFileHeaderSize + kInfoHeaderSize);

bool IsSupportedDepth(uint16_t bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32; }

size_t RowStride(size_t width, size_t bits) { return (width * bits + 31) / 32 * 4; }

void SetColour(Pixel* pixel, const uint8_t* blue_green_red) {
  pixel->Blue = blue_green_red[0];
  pixel->Green = blue_green_red[1];
  pixel->Red = blue_green_red[2];
}

// Palettes are often shorter than their depth allows, so each index is checked against the palette.
bool ConvertIndexedRow(const uint8_t* row, unsigned bits, ByteSpan palette, std::span<Pixel> out) {
  const unsigned mask = (1u << bits) - 1;
  for (size_t x = 0; x < out.size(); ++x) {
    const size_t bit = x * bits;
    const size_t index = row[bit / 8] >> (8 - bits - bit % 8) & mask;
    if (index >= palette.size() / kPaletteEntrySize) return false;
    SetColour(&out[x], &palette[index * kPaletteEntrySize]);
  }
  return true;
}

// The palette lies between the information header, whatever its size, and the pixels. The colours that the header
// counts must fit there; a header that counts none leaves the palette as long as the room.
std::optional<ByteSpan> PaletteOf(const BMP_HEADER& header, ByteSpan bmp) {
  const size_t start = kFileHeaderSize + header.InfoSize;
  const size_t room = (header.PixelOffset - start) / kPaletteEntrySize;
  const size_t counted = header.ColoursUsed ? header.ColoursUsed : room;
  if (counted == 0 || counted > room) return std::nullopt;
  const size_t entries = std::min(counted, size_t{1} << header.BitsPerPixel);
  return bmp.subspan(start, entries * kPaletteEntrySize);
}

void ConvertDirectRow(const uint8_t* row, size_t pixel_size, std::span<Pixel> out) {
  for (Pixel& pixel : out) {
    SetColour(&pixel, row);
    row += pixel_size;
  }
}

}  // namespace

bool IsBmp(ByteSpan file) { return file.size() >= 2 && file[0] == 'B' && file[1] == 'M'; }

EFI_STATUS ConvertBmpToBlt(ByteSpan bmp, BltImage* image) {
  const auto header = ReadAt<BMP_HEADER>(bmp, 0);
  if (!header || !IsBmp(bmp) || header->Compression != 0 || !IsSupportedDepth(header->BitsPerPixel)) {
    return EFI_UNSUPPORTED;
  }
  const size_t width = header->Width;
  const size_t height = header->Height;
  const unsigned bits = header->BitsPerPixel;
  const size_t stride = RowStride(width, bits);
  if (width == 0 || height == 0 || header->PixelOffset > bmp.size()) return EFI_UNSUPPORTED;
  if (header->InfoSize < kInfoHeaderSize || kFileHeaderSize + header->InfoSize > header->PixelOffset) {
    return EFI_UNSUPPORTED;
  }
  const ByteSpan rows = bmp.subspan(header->PixelOffset);
  if (rows.size() / stride < height) return EFI_UNSUPPORTED;
  const std::optional<ByteSpan> palette = bits > 8 ? ByteSpan() : PaletteOf(*header, bmp);
  if (!palette) return EFI_UNSUPPORTED;

  if (const EFI_STATUS status = image->Resize(width, height); EFI_ERROR(status)) return status;
  for (size_t i = 0; i < height; ++i) {
    const std::span out(image->Row(height - 1 - i), width);
    if (bits > 8) {
      ConvertDirectRow(&rows[i * stride], bits / 8, out);
    } else if (!ConvertIndexedRow(&rows[i * stride], bits, *palette, out)) {
      image->Clear();
      return EFI_UNSUPPORTED;
    }
  }
  return EFI_SUCCESS;
}

Buffer AllocateBmp(size_t width, size_t height, BmpDepth depth, size_t min_block_size) {
  const uint16_t bits = static_cast<uint16_t>(depth);
  const size_t stride = RowStride(width, bits);
  const size_t file_size = sizeof(BMP_HEADER) + stride * height;
  Buffer file = Buffer::Allocate(std::max(file_size, min_block_size));
  if (!file) return file;

  BMP_HEADER& header = *file.As<BMP_HEADER>();
  header.Signature[0] = 'B';
  header.Signature[1] = 'M';
  header.FileSize = static_cast<uint32_t>(file_size);
  header.PixelOffset = sizeof(BMP_HEADER);
  header.InfoSize = kInfoHeaderSize;
  header.Width = static_cast<uint32_t>(width);
  header.Height = static_cast<uint32_t>(height);
  header.Planes = 1;
  header.BitsPerPixel = bits;
  header.ImageSize = static_cast<uint32_t>(stride * height);
  return file;
}

Buffer EncodeBmp(const BltImage& image, BmpDepth depth, size_t min_block_size) {
  Buffer file = AllocateBmp(image.width(), image.height(), depth, min_block_size);
  if (!file) return file;
  const uint16_t bits = static_cast<uint16_t>(depth);
  const size_t stride = RowStride(image.width(), bits);
  for (size_t i = 0; i < image.height(); ++i) {
    uint8_t* out = file.data() + sizeof(BMP_HEADER) + i * stride;
    for (const Pixel& pixel : std::span(image.Row(image.height() - 1 - i), image.width())) {
      out[0] = pixel.Blue;
      out[1] = pixel.Green;
      out[2] = pixel.Red;
      out += bits / 8;
    }
  }
  return file;
}
