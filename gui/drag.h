// Moving a view with the pointer, and letting it glide on after a quick release.
#pragma once

#include <array>
#include <optional>

#include "gui/animation.h"
#include "gui/view.h"

enum class Orientation : int32_t { Horizontal, Vertical, Both };

// Where the two contradict each other the maximum wins.
struct DragRange {
  int32_t Clamp(int32_t value) const {
    if (minimum && value < *minimum) value = *minimum;
    return maximum && value > *maximum ? *maximum : value;
  }

  std::optional<int32_t> minimum;
  std::optional<int32_t> maximum;
};

// Between BeginDrag and EndDrag it is a pointer listener of the event loop and its target follows the pointer.
class CDragMover : public CPointerListener {
 public:
  explicit CDragMover(Orientation orientation = Orientation::Both) : orientation_(orientation) {}
  CDragMover(const CDragMover&) = delete;
  CDragMover& operator=(const CDragMover&) = delete;
  virtual ~CDragMover();

  CView* GetTarget() const { return target_; }
  void SetTarget(CView* target) { target_ = target; }
  Orientation GetOrientation() const { return orientation_; }
  void SetOrientation(Orientation orientation) { orientation_ = orientation; }
  // For the target's left and top.
  void SetHorizontalRange(const DragRange& range) { horizontal_range_ = range; }
  void SetVerticalRange(const DragRange& range) { vertical_range_ = range; }
  // The pointer holds a scroll bar's thumb: the target moves against it, and further.
  void SetThumbDrag(bool thumb_drag) { thumb_drag_ = thumb_drag; }

  virtual void BeginDrag();
  virtual void EndDrag();
  bool IsDragging() const { return dragging_; }

  void OnPointerMove(Point at) override;

 protected:
  struct Velocity {  // pixels per second
    double x = 0;
    double y = 0;
  };

  // Within the ranges, along the axes of the orientation.
  void MoveTarget(Point to);
  // Zero after a drag that was too short to tell.
  Velocity GetReleaseVelocity() const;

 private:
  void SampleVelocity(Point at);

  WeakView target_;
  Orientation orientation_;
  DragRange horizontal_range_;
  DragRange vertical_range_;
  bool dragging_ = false;
  bool thumb_drag_ = false;
  Point start_;
  Point grab_offset_;

  Point last_position_;
  uint64_t last_tsc_ = 0;
  std::array<Velocity, 5> samples_{};
  size_t sample_count_ = 0;
};

class CDragScroller final : public CDragMover, private CAnimationTarget {
 public:
  explicit CDragScroller(Orientation orientation) : CDragMover(orientation) {}

  // Stops a fling.
  void BeginDrag() override;
  // May start one.
  void EndDrag() override;
  void StopFling() { fling_.Stop(); }
  bool IsFlinging() const { return fling_.IsRunning(); }
  // A fling ends on a multiple of these; 0 leaves that axis free.
  void SetSnap(int32_t width, int32_t height) { snap_ = {width, height}; }

 private:
  void OnAnimationStep(uint32_t tag, double value) override;

  CAnimation fling_{this, 0, EaseOutQuad};
  Point fling_start_;
  Point fling_end_;
  Point snap_;
};
