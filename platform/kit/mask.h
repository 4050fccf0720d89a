// Coverage masks: one byte for each pixel of a rectangle.
#pragma once

#include "platform/base/pool.h"
#include "platform/kit/brush.h"

struct MaskView {
  // Both coordinates must lie within the bounds.
  const uint8_t* At(int32_t x, int32_t y) const {
    return coverage + static_cast<size_t>(y - bounds.top) * bounds.Width() + (x - bounds.left);
  }

  const uint8_t* coverage = nullptr;
  Rect bounds;
};

class Mask {
 public:
  Mask() = default;
  // Covers nothing yet. Without memory the mask has empty bounds.
  explicit Mask(const Rect& bounds);

  const Rect& Bounds() const { return bounds_; }
  MaskView View() const { return {coverage_.data(), bounds_}; }
  uint8_t* At(int32_t x, int32_t y) { return const_cast<uint8_t*>(View().At(x, y)); }

  // Keeps only what the other mask, whose bounds must hold these, covers as well.
  void Intersect(const MaskView& other);

 private:
  Buffer coverage_;
  Rect bounds_;
};

// How far the brush's blur spreads a shape.
int32_t BlurMargin(const Brush& brush);
Mask BlurMask(const MaskView& shape, const Brush& brush);
