#include "gui/animation.h"

#include <algorithm>
#include <utility>

#include "gui/time.h"

double EaseLinear(double progress) { return progress; }
double EaseOutQuad(double progress) { return progress * (2 - progress); }
double EaseInCubic(double progress) { return progress * progress * progress; }

CAnimation::~CAnimation() {
  if (start_count_ != 0) CAnimator::Instance().Remove(this);
}

void CAnimation::Start() {
  start_ms_ = NowMilliseconds();
  paused_at_ms_.reset();
  running_ = true;
  finishing_ = false;
  ++start_count_;
  CAnimator::Instance().Add(this);
  if (target_) target_->OnAnimationStarted(tag_);
}

void CAnimation::Stop() {
  if (std::exchange(running_, false)) paused_at_ms_ = NowMilliseconds();
}

void CAnimation::Resume() {
  if (!paused_at_ms_) return;
  start_ms_ += NowMilliseconds() - *std::exchange(paused_at_ms_, std::nullopt);
  running_ = true;
  CAnimator::Instance().Add(this);
}

CAnimator& CAnimator::Instance() {
  static CAnimator animator;
  return animator;
}

CAnimator::CAnimator() { CEventLoop::Instance().AddPhaseCallback(this, Phase::Animation, 0); }

void CAnimator::Add(CAnimation* animation) {
  auto entry = std::find(entries_.begin(), entries_.end(), animation);
  if (entry == entries_.end()) {
    entry =
        std::find_if(entries_.begin(), entries_.end(), [](const CAnimation* held) { return !held || !held->running_; });
  }
  if (entry != entries_.end()) *entry = animation;
  CEventLoop::Instance().RequestPhase(Phase::Animation);
}

void CAnimator::Remove(CAnimation* animation) {
  std::replace(entries_.begin(), entries_.end(), animation, static_cast<CAnimation*>(nullptr));
}

void CAnimator::OnPhase(Phase, uint32_t) {
  const uint64_t now = NowMilliseconds();
  auto advances = [](const CAnimation* entry) { return entry && entry->running_ && !entry->finishing_; };
  // Asked for ahead of the callbacks too: should one open a modal loop, the other animations go on in there.
  auto request_next = [&] {
    if (std::any_of(entries_.begin(), entries_.end(), advances)) CEventLoop::Instance().RequestPhase(Phase::Animation);
  };
  request_next();
  for (CAnimation* const& entry : entries_) {
    if (advances(entry)) Advance(entry, now);
  }
  request_next();
}

// Any callback may destroy the animation; its entry then no longer points at it.
void CAnimator::Advance(CAnimation* const& entry, uint64_t now_ms) {
  CAnimation* animation = entry;
  const uint64_t elapsed = now_ms - std::min(now_ms, animation->start_ms_);
  for (size_t i = 0; i < CAnimation::kMilestoneCount; ++i) {
    if (!animation->milestones_[i] || *animation->milestones_[i] > elapsed) continue;
    animation->milestones_[i].reset();
    animation->OnMilestone(i);
    if (entry != animation) return;
  }
  if (elapsed >= uint64_t{animation->delay_ms_} + animation->duration_ms_) return Finish(entry);

  const bool delayed = elapsed <= animation->delay_ms_;
  const double part = delayed ? 0 : static_cast<double>(elapsed - animation->delay_ms_) / animation->duration_ms_;
  animation->Report(part);
}

void CAnimator::Finish(CAnimation* const& entry) {
  CAnimation* animation = entry;
  const uint32_t run = animation->start_count_;
  auto gone_or_restarted = [&] { return entry != animation || animation->start_count_ != run; };

  animation->finishing_ = true;
  animation->Report(1);
  if (gone_or_restarted()) return;
  if (animation->target_) animation->target_->OnAnimationFinished(animation->tag_);
  if (gone_or_restarted()) return;
  animation->finishing_ = false;

  if (!animation->ping_pong_ && !animation->repeat_) {
    animation->running_ = false;
    return animation->paused_at_ms_.reset();
  }
  animation->start_ms_ = NowMilliseconds();
  if (!animation->ping_pong_) return;
  animation->reverse_ = !animation->reverse_;
  animation->OnCycleRestarted();
}

void CAnimation::Report(double part) {
  progress_ = reverse_ ? 1 - part : part;
  if (target_) target_->OnAnimationStep(tag_, easing_(progress_));
}
