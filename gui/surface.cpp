#include "gui/surface.h"

#include <algorithm>
#include <vector>

#include "gui/screen.h"

namespace {

constexpr size_t kSpareScreens = 2;

class SpareMemory {
 public:
  // Never destroyed, since other globals may still hold surfaces.
  static SpareMemory& Instance() {
    static auto* instance = new SpareMemory;
    return *instance;
  }

  Buffer Take(size_t size) {
    const auto spare = std::ranges::find(oldest_first_, size, &Buffer::size);
    if (spare != oldest_first_.end()) return Remove(spare);
    if (Buffer fresh = Buffer::AllocateUninitialized(size)) return fresh;
    ShrinkTo(0);
    return Buffer::AllocateUninitialized(size);
  }

  void Keep(Buffer pixels) {
    bytes_ += pixels.size();
    oldest_first_.push_back(std::move(pixels));
  }

  void ShrinkTo(size_t limit) {
    while (bytes_ > limit) Remove(oldest_first_.begin());
  }

 private:
  Buffer Remove(std::vector<Buffer>::iterator spare) {
    Buffer pixels = std::move(*spare);
    oldest_first_.erase(spare);
    bytes_ -= pixels.size();
    return pixels;
  }

  std::vector<Buffer> oldest_first_;
  size_t bytes_ = 0;
};

}  // namespace

std::unique_ptr<CSurface> CSurface::Create(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || width > Bitmap::kMaxSide || height > Bitmap::kMaxSide) return nullptr;
  Buffer pixels = SpareMemory::Instance().Take(static_cast<size_t>(width) * height * sizeof(Pixel));
  return pixels ? std::make_unique<CSurface>(std::move(pixels), width, height) : nullptr;
}

void CSurface::TrimSpareMemory() {
  SpareMemory::Instance().ShrinkTo(kSpareScreens * gScreenWidth * gScreenHeight * sizeof(Pixel));
}

void CSurface::FreeSpareMemory() { SpareMemory::Instance().ShrinkTo(0); }

CSurface::CSurface(Buffer pixels, int32_t width, int32_t height)
    : pixels_(std::move(pixels)), bitmap_(pixels_.AsArray<Pixel>().data(), width, height), canvas_(bitmap_) {
  bitmap_.Clear();
}

CSurface::~CSurface() { SpareMemory::Instance().Keep(std::move(pixels_)); }
