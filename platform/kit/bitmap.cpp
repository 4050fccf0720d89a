#include "platform/kit/bitmap.h"

#include "platform/kit/blitters.h"

bool Bitmap::Allocate(int32_t width, int32_t height) {
  Reset();
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  storage_ = Buffer::AllocateUninitialized(static_cast<size_t>(width) * height * sizeof(Pixel));
  if (!storage_) return false;
  pixels_ = storage_.AsArray<Pixel>().data();
  width_ = width;
  height_ = height;
  Clear();
  return true;
}

void Bitmap::Reset() {
  storage_ = {};
  pixels_ = nullptr;
  width_ = height_ = 0;
  opaque_ = false;
}

void Bitmap::Clear(Pixel pixel) { FillPixels(pixels_, Pixels().size(), pixel); }

void Bitmap::DetectOpacity() { opaque_ = !IsEmpty() && AreOpaque(pixels_, Pixels().size()); }
