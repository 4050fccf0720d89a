#include "platform/kit/image_decoder.h"
#include "platform/pictures/bmp.h"

namespace {

class BmpDecoder final : public ImageDecoder {
 public:
  ImageFormat GetFormat() const override { return ImageFormat::Bmp; }

 private:
  bool OnDecode(Stream& stream, Bitmap& bitmap) override {
    const Buffer file = stream.ReadAll();
    const std::optional<BMP_HEADER> header = ReadAt<BMP_HEADER>(file, 0);
    if (!header || !IsUsableSize(header->Width, header->Height)) return false;
    BltImage image;
    if (EFI_ERROR(ConvertBmpToBlt(file, &image))) return false;
    return SampleRows(reinterpret_cast<const uint8_t*>(image.pixels()), image.width() * sizeof(Pixel), RowFormat::Bgrx,
                      image.width(), image.height(), bitmap);
  }
};

}  // namespace

std::unique_ptr<ImageDecoder> CreateBmpDecoder() { return std::make_unique<BmpDecoder>(); }

std::unique_ptr<ImageDecoder> BmpDecoderFactory(Stream& stream) {
  std::array<uint8_t, sizeof(BMP_HEADER)> start;
  return stream.Read(start) && IsBmp(start) ? CreateBmpDecoder() : nullptr;
}
