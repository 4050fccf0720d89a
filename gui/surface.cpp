#include "gui/surface.h"

#include <algorithm>
#include <vector>

#include "gui/screen.h"
#include "platform/base/memory_reserve.h"

namespace {

constexpr size_t kSpareScreens = 2;
// Smaller blocks come from pool, where rounding up to a page would waste more than a third.
constexpr size_t kSmallestPageBlock = 2 * EFI_PAGE_SIZE;

class SpareMemory {
 public:
  // Never destroyed, since other globals may still hold surfaces.
  static SpareMemory& Instance() {
    static auto* instance = new SpareMemory;
    return *instance;
  }

  SurfaceMemory Take(size_t size) {
    const auto spare = std::ranges::find(oldest_first_, size, &SurfaceMemory::size);
    if (spare != oldest_first_.end()) return Remove(spare);
    if (SurfaceMemory fresh = SurfaceMemory::Allocate(size)) return fresh;
    ShrinkTo(0);
    return AllocateOrDrawOnReserve(size, [size] { return SurfaceMemory::Allocate(size); });
  }

  void Keep(SurfaceMemory pixels) {
    bytes_ += pixels.size();
    oldest_first_.push_back(std::move(pixels));
  }

  void ShrinkTo(size_t limit) {
    while (bytes_ > limit) Remove(oldest_first_.begin());
  }

 private:
  SurfaceMemory Remove(std::vector<SurfaceMemory>::iterator spare) {
    SurfaceMemory pixels = std::move(*spare);
    oldest_first_.erase(spare);
    bytes_ -= pixels.size();
    return pixels;
  }

  std::vector<SurfaceMemory> oldest_first_;
  size_t bytes_ = 0;
};

}  // namespace

SurfaceMemory::SurfaceMemory(SurfaceMemory&& other) noexcept
    : pool_(std::move(other.pool_)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      pages_(std::exchange(other.pages_, 0)) {}

SurfaceMemory& SurfaceMemory::operator=(SurfaceMemory&& other) noexcept {
  if (this == &other) return *this;
  Free();
  pool_ = std::move(other.pool_);
  data_ = std::exchange(other.data_, nullptr);
  size_ = std::exchange(other.size_, 0);
  pages_ = std::exchange(other.pages_, 0);
  return *this;
}

SurfaceMemory::~SurfaceMemory() { Free(); }

SurfaceMemory SurfaceMemory::Allocate(size_t size) {
  SurfaceMemory memory;
  if (size < kSmallestPageBlock) {
    memory.pool_ = Buffer::AllocateUninitialized(size);
    if (!memory.pool_) return {};
    memory.data_ = memory.pool_.AsArray<Pixel>().data();
  } else {
    const size_t pages = (size + EFI_PAGE_SIZE - 1) / EFI_PAGE_SIZE;
    EFI_PHYSICAL_ADDRESS address = 0;
    if (EFI_ERROR(gBS->AllocatePages(AllocateAnyPages, EfiBootServicesData, pages, &address))) return {};
    memory.data_ = reinterpret_cast<Pixel*>(static_cast<uintptr_t>(address));
    memory.pages_ = pages;
  }
  memory.size_ = size;
  return memory;
}

void SurfaceMemory::Free() {
  if (pages_ != 0) gBS->FreePages(reinterpret_cast<uintptr_t>(data_), pages_);
  pool_ = {};
  data_ = nullptr;
  size_ = 0;
  pages_ = 0;
}

std::unique_ptr<CSurface> CSurface::Create(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || width > Bitmap::kMaxSide || height > Bitmap::kMaxSide) return nullptr;
  SurfaceMemory pixels = SpareMemory::Instance().Take(static_cast<size_t>(width) * height * sizeof(Pixel));
  return pixels ? std::make_unique<CSurface>(std::move(pixels), width, height) : nullptr;
}

void CSurface::TrimSpareMemory() {
  SpareMemory::Instance().ShrinkTo(kSpareScreens * gScreenWidth * gScreenHeight * sizeof(Pixel));
}

void CSurface::FreeSpareMemory() { SpareMemory::Instance().ShrinkTo(0); }

CSurface::CSurface(SurfaceMemory pixels, int32_t width, int32_t height)
    : pixels_(std::move(pixels)), bitmap_(pixels_.data(), width, height), canvas_(bitmap_) {
  bitmap_.Clear();
}

CSurface::~CSurface() { SpareMemory::Instance().Keep(std::move(pixels_)); }
