// Turns the bytes of a picture into a bitmap. The kit itself reads BMP and PNG.
#pragma once

#include <array>

#include "platform/kit/bitmap.h"
#include "platform/kit/stream.h"

enum class ImageFormat : uint32_t { Bmp = 1, Jpeg = 4, Png = 5 };

// The bytes of a pixel in a decoder's rows. Alpha is not yet multiplied in.
enum class RowFormat { Rgb, Bgrx, Bgra };

class ImageDecoder {
 public:
  // Four screens of the largest mode; a file that claims more is damaged or hostile.
  static constexpr uint64_t kMaxPixels = 1 << 25;

  virtual ~ImageDecoder() = default;

  virtual ImageFormat GetFormat() const = 0;
  // Keeps every nth pixel of every nth row.
  void SetSampleSize(int32_t n) { sample_size_ = std::max(n, 1); }
  // After a failure the bitmap is empty.
  bool Decode(Stream& stream, Bitmap& bitmap);

 protected:
  virtual bool OnDecode(Stream& stream, Bitmap& bitmap) = 0;

  static bool IsUsableSize(uint64_t width, uint64_t height);
  // Makes the bitmap from the decoded rows, sampling them.
  bool SampleRows(const uint8_t* rows, size_t row_bytes, RowFormat format, int32_t width, int32_t height,
                  Bitmap& bitmap) const;

 private:
  int32_t sample_size_ = 1;
};

// Reads the start of the stream and gives a decoder when the data is of its kind.
using DecoderFactory = std::unique_ptr<ImageDecoder> (*)(Stream& stream);

std::unique_ptr<ImageDecoder> BmpDecoderFactory(Stream& stream);
std::unique_ptr<ImageDecoder> PngDecoderFactory(Stream& stream);
inline constexpr std::array<DecoderFactory, 2> kDecoderFactories{BmpDecoderFactory, PngDecoderFactory};

std::unique_ptr<ImageDecoder> CreateBmpDecoder();
