// Draws into a bitmap through a transform and a clip. Everything is blended source-over.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/kit/bitmap.h"
#include "platform/kit/brush.h"
#include "platform/kit/path.h"
#include "platform/kit/typeface.h"

class Mask;
struct MaskView;

struct BitmapEffect {
  uint8_t alpha = kFullAlpha;
  const ColourMatrix* colour_matrix = nullptr;
};

class Canvas {
 public:
  // The bitmap must keep its size while the canvas is used.
  explicit Canvas(Bitmap& target);
  ~Canvas();

  // Both cover the transform and the clip.
  void Save();
  void Restore();

  void Translate(float dx, float dy);
  void Scale(float x, float y);
  void Rotate(float degrees, PointF pivot);
  const Matrix& GetMatrix() const { return state_.matrix; }

  // Clips only ever shrink.
  void ClipRect(const RectF& rect);
  void ClipPath(const Path& path);
  // In pixels of the bitmap, whatever the transform.
  void ClipDeviceRect(const Rect& rect) { state_.clip = state_.clip.Intersection(rect); }
  const Rect& GetDeviceClip() const { return state_.clip; }

  // Bounds all that was drawn since the last Erase, in pixels of the bitmap.
  const Rect& GetDrawnArea() const { return drawn_area_; }
  // For whoever writes to the bitmap behind the canvas's back.
  void AddDrawnArea(const Rect& area) { drawn_area_ = drawn_area_.Union(area); }
  // Makes the drawn area transparent.
  void Erase();
  // Stores the pixel without blending, whatever the transform and the clip.
  void ReplaceDeviceRect(const Rect& rect, Pixel pixel);

  // Covers the whole clip.
  void Fill(const Brush& brush);
  void DrawRect(const RectF& rect, const Brush& brush);
  // A radius of 0 or less gives square corners.
  void DrawRoundRect(const RectF& rect, float radius, const Brush& brush);
  void DrawPath(const Path& path, const Brush& brush);
  // Lines are stroked whatever the brush says; a polyline stays open.
  void DrawLine(PointF from, PointF to, const Brush& brush);
  void DrawPolyline(std::span<const PointF> points, const Brush& brush);

  void DrawBitmap(const Bitmap& bitmap, int32_t x, int32_t y, const BitmapEffect& effect = {});
  // Stretches the source rectangle over the destination.
  void DrawBitmapRect(const Bitmap& bitmap, const Rect& source, const RectF& destination,
                      const BitmapEffect& effect = {});

  // `origin` is the left end of the baseline. Returns the width of the text.
  float DrawText(std::u16string_view text, PointF origin, const Font& font, const Brush& brush);

 private:
  struct State {
    Matrix matrix;
    Rect clip;
    const Mask* clip_mask = nullptr;  // none while the clip is a rectangle
    size_t clip_mask_count = 0;
  };

  Rect BeginDrawing(const Rect& area);
  std::optional<Rect> ToWholePixels(const RectF& rect) const;
  void DrawMask(const MaskView& mask, const Brush& brush);
  void PaintArea(const Rect& area, const MaskView* mask, const Brush& brush);
  void BlendRow(int32_t x, int32_t y, std::span<Pixel> row, const BitmapEffect& effect);
  void DrawUnscaled(const Bitmap& bitmap, const Rect& source, Point at, const BitmapEffect& effect);
  void DrawTransformed(const Bitmap& bitmap, const Rect& source, const Matrix& to_device, const BitmapEffect& effect);
  void DrawGlyph(char32_t character, PointF origin, const Font& font, const Brush& brush);

  Bitmap& target_;
  State state_;
  Rect drawn_area_;
  std::vector<State> saved_;
  std::vector<std::unique_ptr<Mask>> clip_masks_;
};

// Restores the canvas's transform and clip at the end of a scope.
class ScopedCanvasState {
 public:
  explicit ScopedCanvasState(Canvas& canvas) : canvas_(canvas) { canvas_.Save(); }
  ~ScopedCanvasState() { canvas_.Restore(); }
  ScopedCanvasState(const ScopedCanvasState&) = delete;
  ScopedCanvasState& operator=(const ScopedCanvasState&) = delete;

 private:
  Canvas& canvas_;
};
