// Chooses the decoder for a picture, and adds JPEG to the formats of the 2D kit.
#pragma once

#include "platform/kit/image_decoder.h"

// Baseline JFIF without restart intervals.
class CJpegImageDecoder final : public ImageDecoder {
 public:
  ImageFormat GetFormat() const override { return ImageFormat::Jpeg; }

 private:
  bool OnDecode(Stream& stream, Bitmap& bitmap) override;
};

// Leaves the stream at its start. Data that nothing recognises gets the BMP decoder, which will refuse it.
std::unique_ptr<ImageDecoder> CreateImageDecoder(Stream& stream);
