// An offscreen bitmap with its canvas.
#pragma once

#include <memory>

#include "platform/base/pool.h"
#include "platform/kit/canvas.h"

class CSurface {
 public:
  // Transparent at first. Null without memory, or when a side is not positive.
  static std::unique_ptr<CSurface> Create(int32_t width, int32_t height);
  // The pixels of destroyed surfaces are kept for new ones of the same size: one page's rows are much like the next
  // one's, and firmware may fill every byte that it hands out or takes back. Trimming waits until a frame is shown.
  static void TrimSpareMemory();
  static void FreeSpareMemory();

  CSurface(Buffer pixels, int32_t width, int32_t height);
  ~CSurface();

  Bitmap& GetBitmap() { return bitmap_; }
  Canvas& GetCanvas() { return canvas_; }

 private:
  Buffer pixels_;
  Bitmap bitmap_;
  Canvas canvas_;
};
