#include "gui/surface.h"

std::unique_ptr<CSurface> CSurface::Create(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto surface = std::make_unique<CSurface>();
  if (!surface->bitmap_.Allocate(width, height)) return nullptr;
  surface->canvas_.emplace(surface->bitmap_);
  return surface;
}
