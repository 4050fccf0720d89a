// Uncompressed, bottom-up BMP files.
#pragma once

#include <span>

#include "platform/pictures/blt_image.h"

#pragma pack(push, 1)
// The file header and the first 40 bytes of the information header, which every later form keeps.
struct BMP_HEADER {
  uint8_t Signature[2];
  uint32_t FileSize;
  uint32_t Reserved;
  uint32_t PixelOffset;
  uint32_t InfoSize;
  uint32_t Width;
  uint32_t Height;
  uint16_t Planes;
  uint16_t BitsPerPixel;
  uint32_t Compression;
  uint32_t ImageSize;
  uint32_t PixelsPerMetre[2];
  uint32_t ColoursUsed;
  uint32_t ColoursImportant;
};
#pragma pack(pop)
static_assert(sizeof(BMP_HEADER) == 54);

bool IsBmp(std::span<const uint8_t> file);

// Reads depths 1, 4, 8, 24 and 32, after an information header of 40 bytes or of a longer, later form. EFI_UNSUPPORTED
// for anything else, for a file that is cut short and for a palette that does not fit before the pixels.
EFI_STATUS ConvertBmpToBlt(std::span<const uint8_t> bmp, BltImage* image);

enum class BmpDepth : uint16_t { Bits24 = 24, Bits32 = 32 };

// A file with its header filled in and black pixels. Empty when memory runs out.
Buffer AllocateBmp(size_t width, size_t height, BmpDepth depth, size_t min_block_size = 0);
// The picture as a file, at the start of a zeroed block of at least `min_block_size`. Empty when memory runs out.
Buffer EncodeBmp(const BltImage& image, BmpDepth depth, size_t min_block_size = 0);
