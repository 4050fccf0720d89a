#include "platform/kit/path.h"

void Path::MoveTo(PointF point) {
  verbs_.push_back(Verb::Move);
  points_.push_back(point);
}

void Path::LineTo(PointF point) {
  if (verbs_.empty() || verbs_.back() == Verb::Close) return MoveTo(point);
  verbs_.push_back(Verb::Line);
  points_.push_back(point);
}

void Path::CubicTo(PointF first_control, PointF second_control, PointF end) {
  if (verbs_.empty() || verbs_.back() == Verb::Close) MoveTo(first_control);
  verbs_.push_back(Verb::Cubic);
  points_.insert(points_.end(), {first_control, second_control, end});
}

void Path::Close() {
  if (!verbs_.empty() && verbs_.back() != Verb::Close) verbs_.push_back(Verb::Close);
}

void Path::AddRoundRect(const RectF& rect, float radius) {
  // How far from the corner the control points of a quarter circle lie, as a part of the radius.
  constexpr float kControlDistance = 1 - 0.55228475f;
  const float r = std::max(0.0f, std::min({radius, rect.Width() / 2, rect.Height() / 2}));
  const float c = r * kControlDistance;
  auto turn = [&](PointF corner, PointF from, PointF to) {
    LineTo({corner.x + from.x * r, corner.y + from.y * r});
    if (r == 0) return;
    CubicTo({corner.x + from.x * c, corner.y + from.y * c}, {corner.x + to.x * c, corner.y + to.y * c},
            {corner.x + to.x * r, corner.y + to.y * r});
  };
  Close();
  turn({rect.left, rect.top}, {0, 1}, {1, 0});
  turn({rect.right, rect.top}, {-1, 0}, {0, 1});
  turn({rect.right, rect.bottom}, {0, -1}, {-1, 0});
  turn({rect.left, rect.bottom}, {1, 0}, {0, -1});
  Close();
}
