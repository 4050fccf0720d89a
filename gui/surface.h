// An offscreen bitmap with its canvas.
#pragma once

#include <memory>

#include "platform/base/pool.h"
#include "platform/kit/canvas.h"

// A surface's pixels. Large blocks are whole pages: firmware may fill every byte of pool that it hands out or takes
// back, and pages only when they are freed.
class SurfaceMemory {
 public:
  SurfaceMemory() = default;
  SurfaceMemory(SurfaceMemory&& other) noexcept;
  SurfaceMemory& operator=(SurfaceMemory&& other) noexcept;
  ~SurfaceMemory();

  // Uninitialised; false without memory.
  static SurfaceMemory Allocate(size_t size);

  explicit operator bool() const { return data_ != nullptr; }
  Pixel* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  void Free();

  Buffer pool_;
  Pixel* data_ = nullptr;
  size_t size_ = 0;
  size_t pages_ = 0;
};

class CSurface {
 public:
  // Transparent at first. Null without memory, or when a side is not positive.
  static std::unique_ptr<CSurface> Create(int32_t width, int32_t height);
  // The pixels of destroyed surfaces are kept for new ones of the same size: one page's rows are much like the next
  // one's, and firmware may fill every byte that it hands out or takes back. Trimming waits until a frame is shown.
  static void TrimSpareMemory();
  static void FreeSpareMemory();

  CSurface(SurfaceMemory pixels, int32_t width, int32_t height);
  ~CSurface();

  Bitmap& GetBitmap() { return bitmap_; }
  Canvas& GetCanvas() { return canvas_; }

 private:
  SurfaceMemory pixels_;
  Bitmap bitmap_;
  Canvas canvas_;
};
