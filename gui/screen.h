// The screen behind the Graphics Output protocol.
#pragma once

#include <span>

#include "platform/kit/bitmap.h"
#include "platform/uefi/graphics_output.h"

// The application sets these. Layouts are designed for 1024 x 768 and scaled by the factors.
extern uint32_t gScreenWidth;
extern uint32_t gScreenHeight;
extern float gScreenFactorX;
extern float gScreenFactorY;

inline int32_t ScaleX(int32_t x) { return static_cast<int32_t>(static_cast<float>(x) * gScreenFactorX); }
inline int32_t ScaleY(int32_t y) { return static_cast<int32_t>(static_cast<float>(y) * gScreenFactorY); }

class CScreen {
 public:
  static CScreen& Instance();

  // Also drops the saved screen.
  void Reset(EFI_GRAPHICS_OUTPUT_PROTOCOL* output, uint32_t width, uint32_t height);
  EFI_GRAPHICS_OUTPUT_PROTOCOL* GetOutput() const { return output_; }
  uint32_t GetWidth() const { return width_; }
  uint32_t GetHeight() const { return height_; }

  void SaveScreen();
  void RestoreScreen();
  // Copies these parts of the bitmap to the same places on the screen.
  void BlitRects(std::span<const Rect> rects, const Bitmap& bitmap);

 private:
  Rect CurrentModeBounds() const;

  EFI_GRAPHICS_OUTPUT_PROTOCOL* output_ = nullptr;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  Bitmap saved_;
};
