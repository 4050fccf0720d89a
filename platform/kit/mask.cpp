#include "platform/kit/mask.h"

#include <cstring>
#include <vector>

namespace {

// Three box filters in a row come close to a Gaussian.
constexpr int32_t kBoxPasses = 3;
constexpr int32_t kMaxBoxRadius = 64;

uint8_t Multiply(uint32_t first, uint32_t second) { return (first * second + 127) / 255; }

void BlurLine(uint8_t* line, int32_t length, size_t stride, int32_t radius, std::vector<uint8_t>& copy) {
  const int32_t taps = 2 * radius + 1;
  copy.assign(length + taps, 0);
  for (int32_t pass = 0; pass < kBoxPasses; ++pass) {
    for (int32_t i = 0; i < length; ++i) copy[radius + i] = line[i * stride];
    int32_t sum = 0;
    for (int32_t i = 0; i < taps; ++i) sum += copy[i];
    for (int32_t i = 0; i < length; ++i) {
      line[i * stride] = (sum + radius) / taps;
      sum += copy[i + taps] - copy[i];
    }
  }
}

uint8_t ApplyStyle(BlurStyle style, uint8_t blurred, uint8_t shape) {
  switch (style) {
    case BlurStyle::Solid:
      return shape + Multiply(blurred, kFullAlpha - shape);
    case BlurStyle::Outer:
      return Multiply(blurred, kFullAlpha - shape);
    case BlurStyle::Inner:
      return Multiply(blurred, shape);
    default:
      return blurred;
  }
}

}  // namespace

Mask::Mask(const Rect& bounds) {
  if (bounds.IsEmpty()) return;
  coverage_ = Buffer::Allocate(static_cast<size_t>(bounds.Width()) * bounds.Height());
  if (coverage_) bounds_ = bounds;
}

void Mask::Intersect(const MaskView& other) {
  for (int32_t y = bounds_.top; y < bounds_.bottom; ++y) {
    uint8_t* row = At(bounds_.left, y);
    const uint8_t* other_row = other.At(bounds_.left, y);
    for (int32_t i = 0; i < bounds_.Width(); ++i) row[i] = Multiply(row[i], other_row[i]);
  }
}

int32_t BlurMargin(const Brush& brush) {
  if (!(brush.blur_radius > 0)) return 0;
  return kBoxPasses * std::clamp(RoundToInt(brush.blur_radius / kBoxPasses), 1, kMaxBoxRadius);
}

Mask BlurMask(const MaskView& shape, const Brush& brush) {
  if (shape.bounds.IsEmpty()) return {};
  const int32_t margin = BlurMargin(brush);
  Mask mask(shape.bounds.Grown(margin));
  const Rect& bounds = mask.Bounds();
  if (bounds.IsEmpty()) return {};

  std::vector<uint8_t> scratch;
  for (int32_t y = shape.bounds.top; y < shape.bounds.bottom; ++y) {
    std::memcpy(mask.At(shape.bounds.left, y), shape.At(shape.bounds.left, y), shape.bounds.Width());
    BlurLine(mask.At(bounds.left, y), bounds.Width(), 1, margin / kBoxPasses, scratch);
  }
  for (int32_t x = bounds.left; x < bounds.right; ++x) {
    BlurLine(mask.At(x, bounds.top), bounds.Height(), bounds.Width(), margin / kBoxPasses, scratch);
  }

  if (brush.blur_style == BlurStyle::Normal) return mask;
  for (int32_t y = bounds.top; y < bounds.bottom; ++y) {
    for (int32_t x = bounds.left; x < bounds.right; ++x) {
      uint8_t& value = *mask.At(x, y);
      value = ApplyStyle(brush.blur_style, value, shape.bounds.Contains(x, y) ? *shape.At(x, y) : 0);
    }
  }
  return mask;
}
