/*
 * Decodes the input as a BMP and scales whatever is accepted to 7 by 5 pixels.
 */
#include "platform/pictures/bmp.h"
#include "tests/firmware/firmware.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fake::Firmware();
  BltImage image;
  if (EFI_ERROR(ConvertBmpToBlt({data, size}, &image))) return 0;
  BltImage scaled;
  scaled.Resize(7, 5);
  ScaleBltBilinear(image, &scaled);
  return 0;
}
