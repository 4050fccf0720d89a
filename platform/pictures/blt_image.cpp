#include "platform/pictures/blt_image.h"

#include <algorithm>

namespace {

constexpr size_t kMaxPixels = 0x3FFFFFFF;
constexpr int kFractionBits = 8;
constexpr int kOne = 1 << kFractionBits;

// Where a target row or column samples the source: between two neighbours, which are the same one at the far edge.
struct Sample {
  Sample(size_t position, size_t source_size)
      : near(position >> kFractionBits), far(std::min(near + 1, source_size - 1)), fraction(position & (kOne - 1)) {}

  size_t near;
  size_t far;
  int fraction;
};

int Mix(int near, int far, int fraction) { return near * kOne + (far - near) * fraction; }

}  // namespace

EFI_STATUS BltImage::Resize(size_t width, size_t height) {
  width_ = height_ = 0;
  if (height != 0 && width > kMaxPixels / height) return EFI_UNSUPPORTED;

  needed_bytes_ = width * height * sizeof(Pixel);
  if (borrowed_.data()) {
    if (borrowed_.size_bytes() < needed_bytes_) return EFI_BUFFER_TOO_SMALL;
  } else {
    owned_ = Buffer::Allocate(needed_bytes_);
    if (!owned_) return EFI_OUT_OF_RESOURCES;
  }
  width_ = width;
  height_ = height;
  return EFI_SUCCESS;
}

void BltImage::Clear() {
  owned_ = {};
  width_ = height_ = 0;
}

BltImage::Pixel* BltImage::pixels() { return borrowed_.data() ? borrowed_.data() : owned_.AsArray<Pixel>().data(); }

void ScaleBltBilinear(const BltImage& source, BltImage* target) {
  if (source.empty() || target->empty()) return;
  const size_t width = target->width();
  const size_t step_x = source.width() * kOne / width;
  const size_t step_y = source.height() * kOne / target->height();

  for (size_t y = 0; y < target->height(); ++y) {
    const Sample row(y * step_y, source.height());
    const BltImage::Pixel* top = source.Row(row.near);
    const BltImage::Pixel* bottom = source.Row(row.far);
    BltImage::Pixel* out = target->Row(y);
    for (size_t x = 0; x < width; ++x) {
      const Sample column(x * step_x, source.width());
      auto blend = [&](uint8_t BltImage::Pixel::*channel) {
        const int upper = Mix(top[column.near].*channel, top[column.far].*channel, column.fraction);
        const int lower = Mix(bottom[column.near].*channel, bottom[column.far].*channel, column.fraction);
        out[x].*channel = static_cast<uint8_t>(Mix(upper, lower, row.fraction) >> 2 * kFractionBits);
      };
      blend(&BltImage::Pixel::Blue);
      blend(&BltImage::Pixel::Green);
      blend(&BltImage::Pixel::Red);
    }
  }
}
