#include "gui/screen.h"

uint32_t gScreenWidth;
uint32_t gScreenHeight;
float gScreenFactorX = 1;
float gScreenFactorY = 1;

namespace {

EFI_GRAPHICS_OUTPUT_BLT_PIXEL* BltBuffer(const Bitmap& bitmap) {
  return reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(const_cast<Pixel*>(bitmap.Row(0)));
}

}  // namespace

CScreen& CScreen::Instance() {
  static auto* screen = new CScreen;
  return *screen;
}

void CScreen::Reset(EFI_GRAPHICS_OUTPUT_PROTOCOL* output, uint32_t width, uint32_t height) {
  output_ = output;
  width_ = width;
  height_ = height;
  saved_.Reset();
}

// A boot attempt may leave another mode behind.
Rect CScreen::CurrentModeBounds() const {
  if (!output_ || !output_->Mode || !output_->Mode->Info) return {};
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *output_->Mode->Info;
  return Rect::FromSize(0, 0, mode.HorizontalResolution, mode.VerticalResolution);
}

void CScreen::SaveScreen() {
  const Rect mode = CurrentModeBounds();
  if (!saved_.Allocate(mode.Width(), mode.Height())) return;
  output_->Blt(output_, BltBuffer(saved_), EfiBltVideoToBltBuffer, 0, 0, 0, 0, mode.Width(), mode.Height(),
               saved_.RowBytes());
}

void CScreen::RestoreScreen() { BlitRects(std::array{saved_.Bounds()}, saved_); }

void CScreen::BlitRects(std::span<const Rect> rects, const Bitmap& bitmap) {
  const Rect limit = CurrentModeBounds().Intersection(bitmap.Bounds());
  for (const Rect& rect : rects) {
    const Rect part = rect.Intersection(limit);
    if (part.IsEmpty()) continue;
    output_->Blt(output_, BltBuffer(bitmap), EfiBltBufferToVideo, part.left, part.top, part.left, part.top,
                 part.Width(), part.Height(), bitmap.RowBytes());
  }
}
