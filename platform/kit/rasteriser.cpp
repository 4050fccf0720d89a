#include "platform/kit/rasteriser.h"

#include <freetype/freetype.h>
#include <freetype/ftoutln.h>
#include <freetype/ftstroke.h>

#include <cmath>

#include "platform/base/guards.h"

namespace {

constexpr int32_t kSubpixels = 64;
constexpr int32_t kMaxCoordinate = 16000 * kSubpixels;
constexpr FT_Fixed kMitreLimit = 4 << 16;

// A path in FreeType's form.
class Outline {
 public:
  Outline(const Path& path, const Matrix& matrix) {
    const PointF* next = path.Points().data();
    for (Path::Verb verb : path.Verbs()) {
      if (verb == Path::Verb::Move || verb == Path::Verb::Close) EndContour(verb == Path::Verb::Close);
      if (verb == Path::Verb::Close) continue;
      if (verb == Path::Verb::Cubic) {
        Add(matrix.Map(*next++), FT_CURVE_TAG_CUBIC);
        Add(matrix.Map(*next++), FT_CURVE_TAG_CUBIC);
      }
      Add(matrix.Map(*next++), FT_CURVE_TAG_ON);
    }
    EndContour(false);
  }

  Outline(FT_Stroker stroker, FT_UInt points, FT_UInt contours) : points_(points), tags_(points), ends_(contours) {
    FT_Outline outline{0, 0, points_.data(), tags_.data(), ends_.data(), 0};
    FT_Stroker_Export(stroker, &outline);
  }

  Mask Rasterise(const Rect& clip) {
    if (points_.empty() || points_.size() > FT_OUTLINE_POINTS_MAX) return {};
    FT_Outline outline{static_cast<int16_t>(ends_.size()),
                       static_cast<int16_t>(points_.size()),
                       points_.data(),
                       tags_.data(),
                       ends_.data(),
                       0};
    return RasteriseOutline(outline, clip);
  }

  // Contour by contour, since each is open or closed on its own account.
  bool Feed(FT_Stroker stroker) {
    if (points_.size() > FT_OUTLINE_POINTS_MAX) return false;
    size_t first = 0;
    for (size_t contour = 0; contour < ends_.size(); first = ends_[contour++] + 1) {
      if (FT_Stroker_BeginSubPath(stroker, &points_[first], !closed_[contour])) return false;
      for (size_t i = first + 1; i <= static_cast<size_t>(ends_[contour]); ++i) {
        const bool curve = tags_[i] == FT_CURVE_TAG_CUBIC;
        if (curve) i += 2;
        if (curve ? FT_Stroker_CubicTo(stroker, &points_[i - 2], &points_[i - 1], &points_[i])
                  : FT_Stroker_LineTo(stroker, &points_[i])) {
          return false;
        }
      }
      if (FT_Stroker_EndSubPath(stroker)) return false;
    }
    return true;
  }

 private:
  void Add(PointF point, char tag) {
    auto fixed = [](float value) {
      return std::clamp(RoundToInt(value * kSubpixels), -kMaxCoordinate, kMaxCoordinate);
    };
    points_.push_back({fixed(point.x), -fixed(point.y)});
    tags_.push_back(tag);
  }

  // A contour that never leaves its first point is dropped: the stroker cannot find its direction.
  void EndContour(bool closed) {
    const bool moves = std::any_of(points_.begin() + contour_start_, points_.end(), [this](const FT_Vector& point) {
      return std::abs(point.x - points_[contour_start_].x) > 1 || std::abs(point.y - points_[contour_start_].y) > 1;
    });
    if (moves) {
      ends_.push_back(static_cast<int16_t>(points_.size() - 1));
      closed_.push_back(closed);
      contour_start_ = points_.size();
    }
    points_.resize(contour_start_);
    tags_.resize(contour_start_);
  }

  std::vector<FT_Vector> points_;
  std::vector<char> tags_;
  std::vector<int16_t> ends_;
  std::vector<uint8_t> closed_;
  size_t contour_start_ = 0;
};

}  // namespace

FT_Library FreeTypeLibrary() {
  static FT_Library library;
  if (!library && FT_Init_FreeType(&library)) library = nullptr;
  return library;
}

Mask RasteriseOutline(FT_Outline& outline, const Rect& clip) {
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  const RectF extent =
      Matrix::Scaling(1.0f / kSubpixels, -1.0f / kSubpixels).MapBounds({box.xMin, box.yMin, box.xMax, box.yMax});
  Mask mask(extent.RoundedOut().Intersection(clip));
  const Rect& bounds = mask.Bounds();
  if (bounds.IsEmpty() || !FreeTypeLibrary()) return {};

  FT_Bitmap bitmap{};
  bitmap.rows = bounds.Height();
  bitmap.width = bitmap.pitch = bounds.Width();
  bitmap.buffer = mask.At(bounds.left, bounds.top);
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  FT_Outline_Translate(&outline, -bounds.left * kSubpixels, bounds.bottom * kSubpixels);
  if (FT_Outline_Get_Bitmap(FreeTypeLibrary(), &outline, &bitmap)) return {};
  return mask;
}

Mask RasteriseFill(const Path& path, const Matrix& matrix, const Rect& clip) {
  return Outline(path, matrix).Rasterise(clip);
}

Mask RasteriseStroke(const Path& path, float width, const Matrix& matrix, const Rect& clip) {
  FT_Stroker stroker = nullptr;
  if (FT_Stroker_New(FreeTypeLibrary(), &stroker)) return {};
  const ScopeExit done([stroker] { FT_Stroker_Done(stroker); });

  const float scale = std::sqrt(std::abs(matrix.xx * matrix.yy - matrix.xy * matrix.yx));
  const float device_width = width > 0 ? width * scale : 1;
  FT_Stroker_Set(stroker, std::min(RoundToInt(device_width * kSubpixels / 2), kMaxCoordinate), FT_STROKER_LINECAP_BUTT,
                 FT_STROKER_LINEJOIN_MITER_FIXED, kMitreLimit);
  FT_UInt points = 0;
  FT_UInt contours = 0;
  if (!Outline(path, matrix).Feed(stroker) || FT_Stroker_GetCounts(stroker, &points, &contours)) return {};
  if (points == 0 || points > FT_OUTLINE_POINTS_MAX) return {};
  return Outline(stroker, points, contours).Rasterise(clip);
}
