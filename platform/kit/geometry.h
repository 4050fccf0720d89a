// Points, rectangles and transforms. X grows to the right and y downwards; right and bottom edges are exclusive.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

struct Point {
  int32_t x = 0;
  int32_t y = 0;

  bool operator==(const Point&) const = default;
};

struct PointF {
  float x = 0;
  float y = 0;

  constexpr PointF() = default;
  template <typename X, typename Y>
  constexpr PointF(X px, Y py) : x(static_cast<float>(px)), y(static_cast<float>(py)) {}
};

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  static constexpr Rect FromSize(int32_t x, int32_t y, int32_t width, int32_t height) {
    return {x, y, x + width, y + height};
  }

  constexpr int32_t Width() const { return right - left; }
  constexpr int32_t Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return left >= right || top >= bottom; }
  constexpr bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
  constexpr bool Contains(const Rect& other) const {
    return !other.IsEmpty() && other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
  }
  constexpr Rect Intersection(const Rect& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
  constexpr bool Intersects(const Rect& other) const { return !Intersection(other).IsEmpty(); }
  constexpr Rect Union(const Rect& other) const {
    if (IsEmpty()) return other;
    if (other.IsEmpty()) return *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }
  constexpr Rect Moved(int32_t dx, int32_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  constexpr Rect Grown(int32_t by) const { return {left - by, top - by, right + by, bottom + by}; }

  bool operator==(const Rect&) const = default;
};

struct RectF {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  constexpr RectF() = default;
  template <typename L, typename T, typename R, typename B>
  constexpr RectF(L l, T t, R r, B b)
      : left(static_cast<float>(l)),
        top(static_cast<float>(t)),
        right(static_cast<float>(r)),
        bottom(static_cast<float>(b)) {}
  constexpr RectF(const Rect& rect) : RectF(rect.left, rect.top, rect.right, rect.bottom) {}

  constexpr float Width() const { return right - left; }
  constexpr float Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return !(left < right && top < bottom); }
  Rect Rounded() const;
  // The smallest rectangle of whole pixels that holds this one.
  Rect RoundedOut() const;
};

// Both saturate far inside the range of int32_t, so that sums and differences of results cannot overflow.
int32_t FloorToInt(float value);
inline int32_t RoundToInt(float value) { return FloorToInt(value + 0.5f); }

// An affine transform: x' = xx * x + xy * y + dx, y' = yx * x + yy * y + dy.
struct Matrix {
  float xx = 1, xy = 0, dx = 0;
  float yx = 0, yy = 1, dy = 0;

  static Matrix Translation(float x, float y) { return {1, 0, x, 0, 1, y}; }
  static Matrix Scaling(float x, float y) { return {x, 0, 0, 0, y, 0}; }
  // Clockwise on the screen.
  static Matrix Rotation(float degrees, PointF pivot);

  bool IsIdentity() const { return IsTranslation() && dx == 0 && dy == 0; }
  bool IsTranslation() const { return xx == 1 && yy == 1 && KeepsAxes(); }
  bool KeepsAxes() const { return xy == 0 && yx == 0; }
  PointF Map(PointF point) const { return {xx * point.x + xy * point.y + dx, yx * point.x + yy * point.y + dy}; }
  // The bounding box of the transformed rectangle.
  RectF MapBounds(const RectF& rect) const;
  std::optional<Matrix> Inverse() const;
  // The product applies `first`, then this transform.
  Matrix operator*(const Matrix& first) const;
};
