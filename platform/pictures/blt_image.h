// A picture in the form that Graphics Output copies to the screen: rows from the top, no padding.
#pragma once

#include <span>

#include "platform/base/pool.h"
#include "platform/uefi/graphics_output.h"

class BltImage {
 public:
  using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

  BltImage() = default;
  // An image that lives in the caller's memory and never allocates.
  explicit BltImage(std::span<Pixel> storage) : borrowed_(storage) {}

  // Makes room for a picture. EFI_BUFFER_TOO_SMALL when the caller's memory does not hold needed_bytes().
  EFI_STATUS Resize(size_t width, size_t height);
  void Clear();

  bool empty() const { return width_ == 0 || height_ == 0; }
  size_t width() const { return width_; }
  size_t height() const { return height_; }
  size_t needed_bytes() const { return needed_bytes_; }

  Pixel* pixels();
  const Pixel* pixels() const { return const_cast<BltImage*>(this)->pixels(); }
  Pixel* Row(size_t y) { return pixels() + y * width_; }
  const Pixel* Row(size_t y) const { return pixels() + y * width_; }

 private:
  Buffer owned_;
  std::span<Pixel> borrowed_;
  size_t width_ = 0;
  size_t height_ = 0;
  size_t needed_bytes_ = 0;
};

// Fills `target`, which has its size already. The reserved byte of each pixel is left alone.
void ScaleBltBilinear(const BltImage& source, BltImage* target);
