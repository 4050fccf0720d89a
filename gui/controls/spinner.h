// A sign of activity: one picture that turns, one that stands still, or a series of frames.
#pragma once

#include "gui/controls/control.h"

// The first two also choose the series of frames.
enum class SpinnerSpeed : uint8_t { Fast = 0, Slow = 1, Smooth = 2, SmoothAlternative = 3, Crawl = 4, Moderate = 5 };

class CSpinner : public CControl, private CAnimationTarget {
 public:
  using FrameCallback = void (*)(uint64_t frames_since_start);

  explicit CSpinner(CView* parent);

  // A rotating picture goes before a static one, and both before the frames. 0 means none.
  void SetRotatingImage(uint16_t id);
  void SetStaticImage(uint16_t id);
  void SetRotationEnabled(bool enabled) { rotation_enabled_ = enabled; }
  void SetFrameCallback(FrameCallback callback) { frame_callback_ = callback; }
  void SetSpeed(SpinnerSpeed speed);
  void SetRunning(bool running);
  bool IsRunning() const { return running_; }

  uint16_t GetCurrentImage() const;
  int32_t GetAngle() const { return angle_; }

  CView* GetContentView() override { return GetView(); }
  void OnViewDestroyed() override;
  void Paint(Canvas& canvas) override;

 private:
  // The ids count down from the first.
  struct FrameSeries {
    uint16_t first;
    uint16_t count;
  };
  static constexpr FrameSeries kFastFrames = {1844, 6};
  static constexpr FrameSeries kSlowFrames = {1854, 10};

  void OnAnimationFinished(uint32_t /*tag*/) override { OnFrame(); }
  void OnFrame();

  CAnimation animation_;
  FrameSeries series_ = kFastFrames;
  FrameCallback frame_callback_ = nullptr;
  uint64_t frame_count_ = 0;
  uint16_t frame_index_ = 0;
  uint16_t rotating_image_ = 0;
  uint16_t static_image_ = 0;
  int32_t angle_ = 0;
  bool running_ = false;
  bool rotation_enabled_ = true;
};
