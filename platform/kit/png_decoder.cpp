#include <png.h>

#include "platform/kit/image_decoder.h"

namespace {

// libpng reports errors by longjmp, so whatever needs a destructor lives here and not in the frames that it leaves.
class PngReader {
 public:
  explicit PngReader(Stream& stream) : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore)) {
    info_ = png_create_info_struct(png_);
    png_set_read_fn(png_, &stream, Read);
  }
  PngReader(const PngReader&) = delete;
  ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }

  // Sets up the conversion of every kind of PNG to blue, green, red and alpha bytes.
  bool ReadHeader() {
    if (!info_) return false;
    if (setjmp(png_jmpbuf(png_))) return false;
    png_set_user_limits(png_, Bitmap::kMaxSide, Bitmap::kMaxSide);
    png_read_info(png_, info_);
    png_get_IHDR(png_, info_, &width_, &height_, nullptr, nullptr, nullptr, nullptr, nullptr);
    png_set_expand(png_);
    png_set_strip_16(png_);
    png_set_gray_to_rgb(png_);
    png_set_bgr(png_);
    png_set_add_alpha(png_, 0xFF, PNG_FILLER_AFTER);
    passes_ = png_set_interlace_handling(png_);
    png_read_update_info(png_, info_);
    return png_get_rowbytes(png_, info_) == RowBytes();
  }

  bool ReadRows(uint8_t* rows) {
    if (setjmp(png_jmpbuf(png_))) return false;
    for (int pass = 0; pass < passes_; ++pass) {
      for (uint32_t y = 0; y < Height(); ++y) png_read_row(png_, rows + y * RowBytes(), nullptr);
    }
    return true;
  }

  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  size_t RowBytes() const { return Width() * sizeof(Pixel); }

 private:
  static void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
  static void Ignore(png_structp, png_const_charp) {}
  static void Read(png_structp png, png_bytep bytes, size_t count) {
    if (!static_cast<Stream*>(png_get_io_ptr(png))->Read({bytes, count})) Fail(png, nullptr);
  }

  png_structp png_;
  png_infop info_ = nullptr;
  png_uint_32 width_ = 0;
  png_uint_32 height_ = 0;
  int passes_ = 1;
};

class PngDecoder final : public ImageDecoder {
 public:
  ImageFormat GetFormat() const override { return ImageFormat::Png; }

 private:
  bool OnDecode(Stream& stream, Bitmap& bitmap) override {
    PngReader reader(stream);
    if (!reader.ReadHeader() || !IsUsableSize(reader.Width(), reader.Height())) return false;
    Buffer rows = Buffer::Allocate(reader.RowBytes() * reader.Height());
    return rows && reader.ReadRows(rows.data()) &&
           SampleRows(rows.data(), reader.RowBytes(), RowFormat::Bgra, reader.Width(), reader.Height(), bitmap);
  }
};

}  // namespace

std::unique_ptr<ImageDecoder> PngDecoderFactory(Stream& stream) {
  std::array<uint8_t, 8> signature;
  if (!stream.Read(signature) || png_sig_cmp(signature.data(), 0, signature.size()) != 0) return nullptr;
  return std::make_unique<PngDecoder>();
}
