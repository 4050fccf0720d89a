#include "gui/drag.h"

#include <cmath>

#include "gui/time.h"
#include "platform/hardware/hardware.h"

namespace {

// A thumb dragged this far moves the content by its whole height, whatever the viewport's.
constexpr int32_t kThumbTravel = 456;
constexpr int32_t kFlingDistance = 10;
constexpr double kDeceleration = 1400;  // pixels per second per second
constexpr double kShortestFlingSeconds = 0.5;
// Two reports in quick succession can make a speed look like anything.
constexpr double kMaxSpeed = 50'000;

int32_t WholeSpeed(double speed) { return static_cast<int32_t>(std::clamp(speed, -kMaxSpeed, kMaxSpeed)); }

double SecondsToRest(int32_t speed) { return std::abs(speed) / kDeceleration; }

int32_t RestingPosition(int32_t start, int32_t speed, int32_t snap) {
  const auto end = static_cast<int32_t>(start + speed * SecondsToRest(speed) / 2);
  if (snap == 0) return end;
  const int32_t step = speed < 0 ? -snap : snap;
  return (step / 2 + end) / step * step;
}

}  // namespace

CDragMover::~CDragMover() { CEventLoop::Instance().RemovePointerListener(this); }

void CDragMover::BeginDrag() {
  sample_count_ = 0;
  if (!target_) return;
  start_ = last_position_ = CEventLoop::Instance().GetPointerPosition();
  last_tsc_ = ReadTsc();
  grab_offset_ = {target_->GetAbsoluteX() - start_.x, target_->GetAbsoluteY() - start_.y};
  CEventLoop::Instance().AddPointerListener(this);
  dragging_ = true;
}

void CDragMover::EndDrag() {
  CEventLoop::Instance().RemovePointerListener(this);
  dragging_ = false;
}

void CDragMover::OnPointerMove(Point at) {
  const CView* target = target_;
  if (!target) return CDragMover::EndDrag();
  if (dragging_) {
    const int32_t y = thumb_drag_ ? start_.y + target->GetHeight() * (start_.y - at.y) / kThumbTravel : at.y;
    const Rect parent = target->GetParent() ? target->GetParent()->GetBounds() : Rect{};
    MoveTarget({at.x + grab_offset_.x - parent.left, y + grab_offset_.y - parent.top});
  }
  SampleVelocity(at);
}

void CDragMover::MoveTarget(Point to) {
  CView* target = target_;
  if (!target) return;
  if (orientation_ != Orientation::Vertical) target->SetLeft(horizontal_range_.Clamp(to.x));
  if (orientation_ != Orientation::Horizontal) target->SetTop(vertical_range_.Clamp(to.y));
}

void CDragMover::SampleVelocity(Point at) {
  const uint64_t now = ReadTsc();
  const uint64_t ticks = now - std::exchange(last_tsc_, now);
  const double seconds = ticks == 0 ? 0.001 : static_cast<double>(ticks) / static_cast<double>(GetTscFrequency());
  const Point before = std::exchange(last_position_, at);
  samples_[sample_count_++ % samples_.size()] = {(at.x - before.x) / seconds, (at.y - before.y) / seconds};
}

CDragMover::Velocity CDragMover::GetReleaseVelocity() const {
  const Point at = CEventLoop::Instance().GetPointerPosition();
  const bool far = std::abs(at.x - start_.x) > kFlingDistance || std::abs(at.y - start_.y) > kFlingDistance;
  if (sample_count_ < samples_.size() || !far) return {};
  Velocity sum;
  for (const Velocity& sample : samples_) sum = {sum.x + sample.x, sum.y + sample.y};
  return {sum.x / samples_.size(), sum.y / samples_.size()};
}

void CDragScroller::BeginDrag() {
  fling_.Stop();
  CDragMover::BeginDrag();
}

void CDragScroller::EndDrag() {
  // A release also bubbles here when the press went elsewhere; the samples of an earlier drag must not fling again.
  const bool was_dragging = IsDragging();
  CDragMover::EndDrag();
  const CView* content = GetTarget();
  if (!was_dragging || !content) return;

  const Velocity velocity = GetReleaseVelocity();
  const Point speed{WholeSpeed(velocity.x), WholeSpeed(velocity.y)};
  const bool moves_x = speed.x != 0 && GetOrientation() != Orientation::Vertical;
  const bool moves_y = speed.y != 0 && GetOrientation() != Orientation::Horizontal;
  if (!moves_x && !moves_y) return;

  fling_start_ = {content->GetLeft(), content->GetTop()};
  fling_end_ = {RestingPosition(fling_start_.x, speed.x, snap_.x), RestingPosition(fling_start_.y, speed.y, snap_.y)};
  const double seconds = std::max({SecondsToRest(speed.x), SecondsToRest(speed.y), kShortestFlingSeconds});
  fling_.SetDuration(static_cast<uint32_t>(seconds * 1000));
  fling_.Start();
}

void CDragScroller::OnAnimationStep(uint32_t, double value) {
  auto between = [value](int32_t start, int32_t end) { return static_cast<int32_t>((end - start) * value + start); };
  MoveTarget({between(fling_start_.x, fling_end_.x), between(fling_start_.y, fling_end_.y)});
}
