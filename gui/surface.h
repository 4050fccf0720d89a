// An offscreen bitmap with its canvas.
#pragma once

#include <memory>

#include "platform/kit/canvas.h"

class CSurface {
 public:
  // Transparent at first. Null without memory, or when a side is not positive.
  static std::unique_ptr<CSurface> Create(int32_t width, int32_t height);

  Bitmap& GetBitmap() { return bitmap_; }
  Canvas& GetCanvas() { return *canvas_; }

 private:
  Bitmap bitmap_;
  std::optional<Canvas> canvas_;
};
