// An outline made of straight lines and Bezier curves. Filling uses the non-zero winding rule.
#pragma once

#include <span>
#include <vector>

#include "platform/kit/geometry.h"

class Path {
 public:
  enum class Verb : uint8_t { Move, Line, Cubic, Close };

  void MoveTo(PointF point);
  void LineTo(PointF point);
  void CubicTo(PointF first_control, PointF second_control, PointF end);
  void Close();
  // A radius of 0 or less gives square corners.
  void AddRoundRect(const RectF& rect, float radius);

  std::span<const Verb> Verbs() const { return verbs_; }
  // One point for a move or a line, three for a curve.
  std::span<const PointF> Points() const { return points_; }

 private:
  std::vector<Verb> verbs_;
  std::vector<PointF> points_;
};
