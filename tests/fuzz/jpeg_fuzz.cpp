#include "platform/pictures/jpeg.h"
#include "tests/firmware/firmware.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fake::Firmware();
  BltImage image;
  ConvertJpegToBlt({data, size}, &image);
  if (const auto frame = JpegParseMarkersRgb({data, size})) {
    // A size of its own also tries the clipping.
    constexpr uint32_t kSide = 20;
    std::vector<uint8_t> rgb(3 * kSide * kSide);
    JpegDecodeToRgb(*frame, rgb.data(), kSide, kSide);
  }
  return 0;
}
