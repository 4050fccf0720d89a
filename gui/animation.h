// Timed animations, advanced in the event loop's animation phase.
#pragma once

#include <array>
#include <optional>

#include "gui/event_loop.h"

// Maps the progress, 0 to 1, to the value that is reported.
using EasingFunction = double (*)(double progress);

double EaseLinear(double progress);
double EaseOutQuad(double progress);
double EaseInCubic(double progress);

class CAnimationTarget {
 public:
  virtual void OnAnimationStarted(uint32_t /*tag*/) {}
  virtual void OnAnimationFinished(uint32_t /*tag*/) {}
  virtual void OnAnimationStep(uint32_t /*tag*/, double /*value*/) {}

 protected:
  ~CAnimationTarget() = default;
};

// Usually a member of its target. It leaves the animator when it is destroyed, even from within its own callbacks.
class CAnimation {
 public:
  static constexpr size_t kMilestoneCount = 5;

  CAnimation(CAnimationTarget* target, uint32_t duration_ms, EasingFunction easing = EaseLinear, uint32_t tag = 0)
      : target_(target), easing_(easing), tag_(tag), duration_ms_(duration_ms) {}
  CAnimation(const CAnimation&) = delete;
  CAnimation& operator=(const CAnimation&) = delete;
  virtual ~CAnimation();

  // From the beginning.
  void Start();
  // Halts where it is, without a callback. Resume goes on from there.
  void Stop();
  void Resume();
  bool IsRunning() const { return running_; }
  double GetProgress() const { return progress_; }

  uint32_t GetDuration() const { return duration_ms_; }
  void SetDuration(uint32_t milliseconds) { duration_ms_ = milliseconds; }
  // The start value is reported during the delay.
  void SetDelay(uint32_t milliseconds) { delay_ms_ = milliseconds; }
  void SetEasing(EasingFunction easing) { easing_ = easing; }
  void SetTag(uint32_t tag) { tag_ = tag; }
  void SetReverse(bool reverse) { reverse_ = reverse; }
  void SetRepeat(bool repeat) { repeat_ = repeat; }
  void SetPingPong(bool ping_pong) { ping_pong_ = ping_pong; }
  void SetMilestone(size_t index, uint32_t milliseconds) { milestones_[index] = milliseconds; }

 protected:
  virtual void OnCycleRestarted() {}
  virtual void OnMilestone(size_t /*index*/) {}

 private:
  friend class CAnimator;

  void Report(double part);

  CAnimationTarget* target_;
  EasingFunction easing_;
  uint32_t tag_;
  uint32_t duration_ms_;
  uint32_t delay_ms_ = 0;
  uint64_t start_ms_ = 0;
  uint32_t start_count_ = 0;
  std::optional<uint64_t> paused_at_ms_;
  std::array<std::optional<uint32_t>, kMilestoneCount> milestones_;
  double progress_ = 0;
  bool reverse_ = false;
  bool repeat_ = false;
  bool ping_pong_ = false;
  bool running_ = false;
  bool finishing_ = false;
};

class CAnimator final : public CPhaseCallback {
 public:
  // An animation that is started while this many run is not advanced.
  static constexpr size_t kCapacity = 400;

  static CAnimator& Instance();

  void OnPhase(Phase phase, uint32_t parameter) override;

 private:
  friend class CAnimation;

  CAnimator();
  void Add(CAnimation* animation);
  void Remove(CAnimation* animation);
  void Advance(CAnimation* const& entry, uint64_t now_ms);
  void Finish(CAnimation* const& entry);

  std::array<CAnimation*, kCapacity> entries_{};
};
