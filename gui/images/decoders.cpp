#include "gui/images/decoders.h"

#include "platform/pictures/jpeg.h"

namespace {

std::unique_ptr<ImageDecoder> JpegDecoderFactory(Stream& stream) {
  constexpr std::array<uint8_t, 3> kStartOfImage{0xFF, 0xD8, 0xFF};
  std::array<uint8_t, 3> start;
  return stream.Read(start) && start == kStartOfImage ? std::make_unique<CJpegImageDecoder>() : nullptr;
}

std::unique_ptr<ImageDecoder> Ask(DecoderFactory factory, Stream& stream) {
  std::unique_ptr<ImageDecoder> decoder = factory(stream);
  stream.Rewind();
  return decoder;
}

}  // namespace

bool CJpegImageDecoder::OnDecode(Stream& stream, Bitmap& bitmap) {
  const Buffer file = stream.ReadAll();
  const std::optional<JpegFrame> frame = JpegParseMarkersRgb(file);
  if (!frame || !IsUsableSize(frame->width, frame->height)) return false;

  const size_t row_bytes = size_t{frame->width} * 3;
  Buffer rows = Buffer::Allocate(row_bytes * frame->height);
  return rows && JpegDecodeToRgb(*frame, rows.data(), frame->width, frame->height) &&
         SampleRows(rows.data(), row_bytes, RowFormat::Rgb, frame->width, frame->height, bitmap);
}

std::unique_ptr<ImageDecoder> CreateImageDecoder(Stream& stream) {
  for (DecoderFactory factory : kDecoderFactories) {
    if (auto decoder = Ask(factory, stream)) return decoder;
  }
  if (auto decoder = Ask(JpegDecoderFactory, stream)) return decoder;
  return CreateBmpDecoder();
}
