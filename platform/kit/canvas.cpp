#include "platform/kit/canvas.h"

#include <cmath>
#include <cstring>

#include "platform/kit/blitters.h"
#include "platform/kit/rasteriser.h"

namespace {

// Sources that have to be computed are made in runs of this many pixels, on the stack.
constexpr int32_t kRunLength = 256;

// Calls work(x, y, run) for every run of the area.
template <typename Work>
void ForEachRun(const Rect& area, Work work) {
  Pixel run[kRunLength];
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; x += kRunLength) {
      work(x, y, std::span(run, std::min(kRunLength, area.right - x)));
    }
  }
}

// Mixing weights, and positions between pixels, are in 1/256.
constexpr uint32_t kWeightBits = 8;
constexpr uint32_t kFullWeight = 1u << kWeightBits;
constexpr int32_t kFractionMask = kFullWeight - 1;

// Positions that the glyph pen and the transformed drawing step through are in 1/65536 pixel.
constexpr int32_t kFixedBits = 16;
constexpr float kFixedOne = 1 << kFixedBits;

// The weight of `second` is in 0..kFullWeight.
Pixel Mix(Pixel first, Pixel second, uint32_t weight) {
  constexpr uint32_t kEvenBytes = 0x00FF00FF;
  if (first == second) return first;
  const uint32_t red_blue = (first & kEvenBytes) * (kFullWeight - weight) + (second & kEvenBytes) * weight;
  const uint32_t alpha_green = (first >> 8 & kEvenBytes) * (kFullWeight - weight) + (second >> 8 & kEvenBytes) * weight;
  return (red_blue >> 8 & kEvenBytes) | (alpha_green & ~kEvenBytes);
}

PointF PixelCentre(int32_t x, int32_t y) { return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}; }

Pixel GradientPixel(const RadialGradient& gradient, PointF at) {
  const float dx = at.x - gradient.centre.x;
  const float dy = at.y - gradient.centre.y;
  const int32_t weight = RoundToInt(kFullWeight * std::sqrt(dx * dx + dy * dy) / gradient.radius);
  return Mix(Premultiply(gradient.inner), Premultiply(gradient.outer), std::clamp<int32_t>(weight, 0, kFullWeight));
}

// Reads a rectangle of a bitmap between its pixels.
class BilinearSampler {
 public:
  // Beyond the rectangle lies transparency where the edges are soft, and else its outermost pixels go on.
  BilinearSampler(const Bitmap& bitmap, const Rect& source, bool soft_edges)
      : bitmap_(bitmap), source_(source), soft_edges_(soft_edges) {}

  // From the centre of the bitmap's first pixel.
  Pixel Sample(int32_t x, int32_t y) const {
    const int32_t column = x >> kWeightBits;
    const int32_t row = y >> kWeightBits;
    const uint32_t across = x & kFractionMask, down = y & kFractionMask;
    if (column >= source_.left && row >= source_.top && column + 1 < source_.right && row + 1 < source_.bottom) {
      const Pixel* upper = bitmap_.Row(row) + column;
      const Pixel* lower = upper + bitmap_.Width();
      return Mix(Mix(upper[0], upper[1], across), Mix(lower[0], lower[1], across), down);
    }
    return Mix(Mix(At(column, row), At(column + 1, row), across),
               Mix(At(column, row + 1), At(column + 1, row + 1), across), down);
  }

 private:
  Pixel At(int32_t x, int32_t y) const {
    if (soft_edges_ && !source_.Contains(x, y)) return 0;
    return bitmap_.Row(std::clamp(y, source_.top, source_.bottom - 1))[std::clamp(x, source_.left, source_.right - 1)];
  }

  const Bitmap& bitmap_;
  Rect source_;
  bool soft_edges_;
};

int64_t ToFixed(float value) { return static_cast<int64_t>(std::clamp(value, -1e6f, 1e6f) * kFixedOne); }

}  // namespace

Canvas::Canvas(Bitmap& target) : target_(target) { state_.clip = target.Bounds(); }

Canvas::~Canvas() = default;

void Canvas::Save() { saved_.push_back(state_); }

void Canvas::Restore() {
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
  clip_masks_.resize(state_.clip_mask_count);
}

void Canvas::Translate(float dx, float dy) { state_.matrix = state_.matrix * Matrix::Translation(dx, dy); }

void Canvas::Scale(float x, float y) { state_.matrix = state_.matrix * Matrix::Scaling(x, y); }

void Canvas::Rotate(float degrees, PointF pivot) { state_.matrix = state_.matrix * Matrix::Rotation(degrees, pivot); }

void Canvas::ClipRect(const RectF& rect) {
  if (rect.IsEmpty()) return ClipDeviceRect({});
  if (state_.matrix.KeepsAxes()) return ClipDeviceRect(state_.matrix.MapBounds(rect).Rounded());
  Path path;
  path.AddRoundRect(rect, 0);
  ClipPath(path);
}

void Canvas::ClipPath(const Path& path) {
  auto mask = std::make_unique<Mask>(RasteriseFill(path, state_.matrix, state_.clip));
  if (state_.clip_mask) mask->Intersect(state_.clip_mask->View());
  state_.clip = mask->Bounds();
  state_.clip_mask = clip_masks_.emplace_back(std::move(mask)).get();
  state_.clip_mask_count = clip_masks_.size();
}

void Canvas::Erase() {
  ReplaceDeviceRect(drawn_area_, 0);
  drawn_area_ = {};
}

void Canvas::ReplaceDeviceRect(const Rect& rect, Pixel pixel) {
  const Rect area = rect.Intersection(target_.Bounds());
  if (area.IsEmpty()) return;
  for (int32_t y = area.top; y < area.bottom; ++y) FillPixels(target_.Row(y) + area.left, area.Width(), pixel);
  AddDrawnArea(area);
}

void Canvas::Fill(const Brush& brush) { PaintArea(state_.clip, nullptr, brush); }

void Canvas::DrawRect(const RectF& rect, const Brush& brush) { DrawRoundRect(rect, 0, brush); }

void Canvas::DrawRoundRect(const RectF& rect, float radius, const Brush& brush) {
  if (rect.IsEmpty()) return;
  if (radius <= 0 && !brush.stroke && BlurMargin(brush) == 0) {
    if (const auto pixels = ToWholePixels(rect)) return PaintArea(*pixels, nullptr, brush);
  }
  Path path;
  path.AddRoundRect(rect, radius);
  DrawPath(path, brush);
}

void Canvas::DrawPath(const Path& path, const Brush& brush) {
  if (AlphaOf(brush.colour) == 0 || state_.clip.IsEmpty()) return;
  // A blur carries parts of the shape from outside the clip into it.
  const Rect reach = state_.clip.Grown(BlurMargin(brush));
  const Mask mask = brush.stroke ? RasteriseStroke(path, brush.stroke_width, state_.matrix, reach)
                                 : RasteriseFill(path, state_.matrix, reach);
  DrawMask(mask.View(), brush);
}

void Canvas::DrawLine(PointF from, PointF to, const Brush& brush) { DrawPolyline(std::array{from, to}, brush); }

void Canvas::DrawPolyline(std::span<const PointF> points, const Brush& brush) {
  Path path;
  for (PointF point : points) path.LineTo(point);
  Brush pen = brush;
  pen.stroke = true;
  DrawPath(path, pen);
}

void Canvas::DrawBitmap(const Bitmap& bitmap, int32_t x, int32_t y, const BitmapEffect& effect) {
  DrawBitmapRect(bitmap, bitmap.Bounds(), bitmap.Bounds().Moved(x, y), effect);
}

void Canvas::DrawBitmapRect(const Bitmap& bitmap, const Rect& source, const RectF& destination,
                            const BitmapEffect& effect) {
  const Rect present = source.Intersection(bitmap.Bounds());
  if (present.IsEmpty() || destination.IsEmpty() || effect.alpha == 0) return;

  const float scale_x = destination.Width() / static_cast<float>(source.Width());
  const float scale_y = destination.Height() / static_cast<float>(source.Height());
  const Matrix to_device =
      state_.matrix * Matrix{scale_x, 0,       destination.left - static_cast<float>(source.left) * scale_x,
                             0,       scale_y, destination.top - static_cast<float>(source.top) * scale_y};
  if (!to_device.IsTranslation()) return DrawTransformed(bitmap, present, to_device, effect);
  DrawUnscaled(bitmap, present, {present.left + RoundToInt(to_device.dx), present.top + RoundToInt(to_device.dy)},
               effect);
}

float Canvas::DrawText(std::u16string_view text, PointF origin, const Font& font, const Brush& brush) {
  if (!font.typeface) return 0;
  GlyphPen pen;
  while (!text.empty()) {
    const char32_t character = TakeCodePoint(text);
    const int64_t offset = pen.Place(font.typeface->GetGlyph(character, font.size));
    DrawGlyph(character, {origin.x + static_cast<float>(offset) / kFixedOne, origin.y}, font, brush);
  }
  return static_cast<float>(pen.Position()) / kFixedOne;
}

void Canvas::DrawGlyph(char32_t character, PointF origin, const Font& font, const Brush& brush) {
  if (!state_.matrix.IsTranslation()) {
    Path path;
    font.typeface->AppendOutline(character, font.size, origin, path);
    Brush filled = brush;
    filled.stroke = false;
    return DrawPath(path, filled);
  }
  static_assert(Typeface::kPhases == 4);
  const int32_t quarters = RoundToInt((origin.x + state_.matrix.dx) * 4);
  const Glyph& glyph = font.typeface->GetGlyph(character, font.size, quarters & 3);
  DrawMask({glyph.coverage.data(), glyph.bounds.Moved(quarters >> 2, RoundToInt(origin.y + state_.matrix.dy))}, brush);
}

// Clips the area and counts it as drawn. What is empty comes back without rows.
Rect Canvas::BeginDrawing(const Rect& area) {
  const Rect clipped = area.Intersection(state_.clip);
  if (clipped.IsEmpty()) return {};
  AddDrawnArea(clipped);
  return clipped;
}

std::optional<Rect> Canvas::ToWholePixels(const RectF& rect) const {
  const RectF mapped = state_.matrix.MapBounds(rect);
  const Rect pixels = mapped.RoundedOut();
  const RectF whole = pixels;
  const bool exact = whole.Width() == mapped.Width() && whole.Height() == mapped.Height();
  return exact && state_.matrix.KeepsAxes() ? std::optional(pixels) : std::nullopt;
}

void Canvas::DrawMask(const MaskView& mask, const Brush& brush) {
  if (!(brush.blur_radius > 0)) return PaintArea(mask.bounds, &mask, brush);
  const Mask blurred = BlurMask(mask, brush);
  const MaskView view = blurred.View();
  PaintArea(view.bounds, &view, brush);
}

void Canvas::PaintArea(const Rect& wanted, const MaskView* mask, const Brush& brush) {
  if (AlphaOf(brush.colour) == 0) return;
  const Rect area = BeginDrawing(wanted);
  const Pixel colour = Premultiply(brush.colour);
  const bool shaded = brush.gradient && brush.gradient->radius > 0;
  if (!shaded && !state_.clip_mask) {
    if (area.IsEmpty()) return;
    if (mask) {
      const PixelRows rows{target_.Row(area.top) + area.left, static_cast<size_t>(area.Width()),
                           static_cast<size_t>(area.Height()), static_cast<size_t>(target_.Width())};
      return BlendColourThroughMask(rows, colour, mask->At(area.left, area.top), mask->bounds.Width());
    }
    for (int32_t y = area.top; y < area.bottom; ++y) BlendColour(target_.Row(y) + area.left, area.Width(), colour);
    return;
  }

  const Matrix to_user = state_.matrix.Inverse().value_or(Matrix{});
  const BitmapEffect effect{.alpha = static_cast<uint8_t>(shaded ? AlphaOf(colour) : kFullAlpha)};
  ForEachRun(area, [&](int32_t x, int32_t y, std::span<Pixel> run) {
    int32_t column = x;
    for (Pixel& pixel : run)
      pixel = shaded ? GradientPixel(*brush.gradient, to_user.Map(PixelCentre(column++, y))) : colour;
    if (mask) ScalePixels(run.data(), run.size(), mask->At(x, y));
    BlendRow(x, y, run, effect);
  });
}

// Spoils the row.
void Canvas::BlendRow(int32_t x, int32_t y, std::span<Pixel> row, const BitmapEffect& effect) {
  if (effect.colour_matrix) ApplyColourMatrix(row.data(), row.size(), *effect.colour_matrix);
  if (effect.alpha != kFullAlpha) ScalePixels(row.data(), row.size(), effect.alpha);
  if (state_.clip_mask) ScalePixels(row.data(), row.size(), state_.clip_mask->View().At(x, y));
  BlendPixels(target_.Row(y) + x, row.size(), row.data());
}

void Canvas::DrawUnscaled(const Bitmap& bitmap, const Rect& source, Point at, const BitmapEffect& effect) {
  const Rect area = BeginDrawing(Rect::FromSize(at.x, at.y, source.Width(), source.Height()));
  auto source_at = [&](int32_t x, int32_t y) { return bitmap.Row(source.top + y - at.y) + (source.left + x - at.x); };
  if (effect.alpha != kFullAlpha || effect.colour_matrix || state_.clip_mask) {
    return ForEachRun(area, [&](int32_t x, int32_t y, std::span<Pixel> run) {
      std::memcpy(run.data(), source_at(x, y), run.size_bytes());
      BlendRow(x, y, run, effect);
    });
  }
  for (int32_t y = area.top; y < area.bottom; ++y) {
    if (bitmap.IsOpaque()) {
      std::memcpy(target_.Row(y) + area.left, source_at(area.left, y), area.Width() * sizeof(Pixel));
    } else {
      BlendPixels(target_.Row(y) + area.left, area.Width(), source_at(area.left, y));
    }
  }
}

void Canvas::DrawTransformed(const Bitmap& bitmap, const Rect& source, const Matrix& to_device,
                             const BitmapEffect& effect) {
  const std::optional<Matrix> to_source = to_device.Inverse();
  if (!to_source) return;
  const bool turned = !to_device.KeepsAxes();
  const RectF extent = to_device.MapBounds(source);
  const Rect area = BeginDrawing(turned ? extent.RoundedOut() : extent.Rounded());

  // Whole steps from a fixed origin: a pixel must come out the same however the area around it is clipped.
  const PointF origin = to_source->Map(PixelCentre(0, 0));
  const int64_t origin_x = ToFixed(origin.x - 0.5f), origin_y = ToFixed(origin.y - 0.5f);
  const int64_t xx = ToFixed(to_source->xx), xy = ToFixed(to_source->xy);
  const int64_t yx = ToFixed(to_source->yx), yy = ToFixed(to_source->yy);
  const BilinearSampler sampler(bitmap, source, turned);
  ForEachRun(area, [&](int32_t x, int32_t y, std::span<Pixel> run) {
    int64_t source_x = origin_x + xx * x + xy * y;
    int64_t source_y = origin_y + yx * x + yy * y;
    for (Pixel& pixel : run) {
      pixel = sampler.Sample(static_cast<int32_t>(source_x >> (kFixedBits - kWeightBits)),
                             static_cast<int32_t>(source_y >> (kFixedBits - kWeightBits)));
      source_x += xx;
      source_y += yx;
    }
    BlendRow(x, y, run, effect);
  });
}
