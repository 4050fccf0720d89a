#include "platform/kit/geometry.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int32_t kCoordinateLimit = 1 << 24;

// Quarter turns must come out exact, or they would blur what they turn.
float SnapToZero(double value) { return std::abs(value) < 1e-9 ? 0 : static_cast<float>(value); }

}  // namespace

int32_t FloorToInt(float value) {
  if (!(value > -kCoordinateLimit)) return -kCoordinateLimit;
  if (value > kCoordinateLimit) return kCoordinateLimit;
  const auto truncated = static_cast<int32_t>(value);
  return static_cast<float>(truncated) > value ? truncated - 1 : truncated;
}

Rect RectF::Rounded() const { return {RoundToInt(left), RoundToInt(top), RoundToInt(right), RoundToInt(bottom)}; }

Rect RectF::RoundedOut() const {
  return {FloorToInt(left), FloorToInt(top), -FloorToInt(-right), -FloorToInt(-bottom)};
}

Matrix Matrix::Rotation(float degrees, PointF pivot) {
  const double radians = degrees * std::numbers::pi / 180;
  const float sine = SnapToZero(std::sin(radians));
  const float cosine = SnapToZero(std::sin(radians + std::numbers::pi / 2));
  return Translation(pivot.x, pivot.y) * Matrix{cosine, -sine, 0, sine, cosine, 0} * Translation(-pivot.x, -pivot.y);
}

RectF Matrix::MapBounds(const RectF& rect) const {
  const PointF a = Map({rect.left, rect.top});
  const PointF b = Map({rect.right, rect.top});
  const PointF c = Map({rect.right, rect.bottom});
  const PointF d = Map({rect.left, rect.bottom});
  return {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}), std::max({a.x, b.x, c.x, d.x}),
          std::max({a.y, b.y, c.y, d.y})};
}

std::optional<Matrix> Matrix::Inverse() const {
  const float determinant = xx * yy - xy * yx;
  if (!(std::abs(determinant) > 1e-12f)) return std::nullopt;
  const Matrix linear{yy / determinant, -xy / determinant, 0, -yx / determinant, xx / determinant, 0};
  return linear * Translation(-dx, -dy);
}

Matrix Matrix::operator*(const Matrix& first) const {
  return {xx * first.xx + xy * first.yx, xx * first.xy + xy * first.yy, xx * first.dx + xy * first.dy + dx,
          yx * first.xx + yy * first.yx, yx * first.xy + yy * first.yy, yx * first.dx + yy * first.dy + dy};
}
