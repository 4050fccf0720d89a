// A rectangle of 32-bit pixels, rows top-down and without padding.
#pragma once

#include <span>

#include "platform/base/pool.h"
#include "platform/kit/colour.h"
#include "platform/kit/geometry.h"

class Bitmap {
 public:
  static constexpr int32_t kMaxSide = 16384;

  Bitmap() = default;
  // Draws into memory that stays the caller's.
  Bitmap(Pixel* pixels, int32_t width, int32_t height) : pixels_(pixels), width_(width), height_(height) {}
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  // Replaces the pixels by transparent ones. Without memory, or with a side outside 1..kMaxSide, the bitmap is left
  // empty and the result is false.
  [[nodiscard]] bool Allocate(int32_t width, int32_t height);
  void Reset();
  void Clear(Pixel pixel = 0);

  bool IsEmpty() const { return pixels_ == nullptr; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  Rect Bounds() const { return {0, 0, width_, height_}; }
  size_t RowBytes() const { return static_cast<size_t>(width_) * sizeof(Pixel); }

  Pixel* Row(int32_t y) { return pixels_ + static_cast<size_t>(y) * width_; }
  const Pixel* Row(int32_t y) const { return pixels_ + static_cast<size_t>(y) * width_; }
  std::span<Pixel> Pixels() { return {pixels_, static_cast<size_t>(width_) * height_}; }
  std::span<const Pixel> Pixels() const { return {pixels_, static_cast<size_t>(width_) * height_}; }

  // A promise that every pixel is opaque, which lets drawing copy instead of blend.
  bool IsOpaque() const { return opaque_; }
  void SetOpaque(bool opaque) { opaque_ = opaque; }
  // Makes that promise exactly when it is true.
  void DetectOpacity();

 private:
  Buffer storage_;
  Pixel* pixels_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool opaque_ = false;
};
