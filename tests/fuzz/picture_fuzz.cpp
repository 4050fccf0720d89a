// PNG, BMP and JPEG data, as another driver would hand it to the image cache.
#include "gui/images/decoders.h"
#include "gui/images/image_cache.h"
#include "platform/kit/canvas.h"
#include "tests/firmware/firmware.h"

namespace {

ByteSpan gInput;

CImageCache& StartCache() {
  static IMAGE_RESOURCE_PROTOCOL resources{.GetImage = [](auto*, uint16_t, const void** data, size_t* size) {
    *data = gInput.data();
    *size = gInput.size();
    return EFI_SUCCESS;
  }};
  fake::Machine& machine = fake::PowerOn();
  machine.memory.fail_if = [](size_t size) { return size > 4 << 20; };
  machine.protocols.Install(&resources);
  return CImageCache::Instance();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CImageCache& cache = StartCache();
  gInput = {data, size};

  // The cache keeps whatever decodes. Once it holds enough, the decoders are called without it.
  constexpr size_t kPixelBudget = 16 << 20;
  constexpr uint16_t kIdBudget = 2000;
  static size_t kept_pixels;
  static uint16_t id = 1;
  Bitmap decoded;
  const Bitmap* bitmap = &decoded;
  if (kept_pixels < kPixelBudget && id < kIdBudget) {
    bitmap = cache.GetByHiiImageId(GuiImagePackage, id);
    if (bitmap != cache.GetFallback()) kept_pixels += bitmap->Pixels().size(), ++id;
  } else {
    MemoryStream stream(gInput);
    CreateImageDecoder(stream)->Decode(stream, decoded);
  }

  Pixel pixels[16 * 16] = {};
  Bitmap target(pixels, 16, 16);
  Canvas(target).DrawBitmapRect(*bitmap, bitmap->Bounds(), target.Bounds());
  return 0;
}
