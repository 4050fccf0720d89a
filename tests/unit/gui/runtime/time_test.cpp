#include "gui/time.h"

#include "gui/animation.h"
#include "gui/timer_manager.h"
#include "tests/unit/gui/runtime/recorder.h"

namespace {

using testing::DoubleNear;

struct Ticker : CTickClient {
  void Tick() override {
    ++ticks;
    if (once) std::exchange(once, nullptr)();
  }
  int ticks = 0;
  std::function<void()> once;
};

class Time : public RuntimeTest, public CAnimationTarget {
 protected:
  void Skip(uint32_t milliseconds) {
    machine_.events.Advance(milliseconds * kTimerMillisecond);
    loop_.RunPass();
  }
  void OnAnimationStep(uint32_t, double value) override { value_ = value; }
  void OnAnimationFinished(uint32_t) override {
    ++finishes_;
    if (on_finish_) std::exchange(on_finish_, nullptr)();
  }

  double value_ = -1;
  int finishes_ = 0;
  std::function<void()> on_finish_;
};

TEST_F(Time, TheClockConvertsAnyCount) {
  EXPECT_EQ(TscToMilliseconds(GetTscFrequency()), 1000u);
  EXPECT_NEAR(TscToMilliseconds(UINT64_MAX), UINT64_MAX * 1000.0 / GetTscFrequency(), 2);
}

TEST_F(Time, LateTicksAreCaughtUpOnceEvenWhenOneOpensAModalLoop) {
  Ticker ticker;
  ticker.once = [&] {
    gModalAbort = true;
    loop_.RunModal();
  };
  ASSERT_TRUE(loop_.AddTickClient(&ticker, 100));
  Skip(350);
  EXPECT_EQ(ticker.ticks, 3);
  Skip(50);
  EXPECT_EQ(ticker.ticks, 4);
  loop_.RemoveTickClient(&ticker);
}

TEST_F(Time, TimersRunOutOfSlotsAndIgnoreTheFailureId) {
  CTimerManager& timers = CTimerManager::Instance();
  Ticker ticker;
  for (uint32_t i = 0; i < 64; ++i) ASSERT_EQ(timers.AddCallbackTimer(&ticker, 10), kCallbackTimerBit + i);
  EXPECT_EQ(timers.AddCallbackTimer(&ticker, 10), kNoTimer);
  timers.RemoveTimer(kNoTimer);
  timers.RemoveTimer(kCallbackTimerBit);

  CView* first = Add("first", {}).GetView();
  const TimerId id = timers.AddViewTimer(first, 4, 0);
  Skip(450);
  first->Destroy();
  timers.MoveViewTimer(id, Add("second", {}).GetView());
  Skip(600);
  EXPECT_EQ(TakeLog(), "first.timer second.timer");
  EXPECT_EQ(ticker.ticks, 63);
}

TEST_F(Time, AnAnimationWaitsPausesAndEndsExactly) {
  CAnimation animation(this, 400);
  animation.SetDelay(100);
  animation.Start();
  Skip(50);
  EXPECT_EQ(value_, 0);
  Skip(150);
  EXPECT_THAT(value_, DoubleNear(0.25, 0.02));
  animation.Stop();
  Skip(1000);
  animation.Resume();
  Skip(100);
  EXPECT_THAT(value_, DoubleNear(0.5, 0.02));
  Skip(1000);
  Skip(1000);
  EXPECT_EQ(std::pair(value_, finishes_), std::pair(1.0, 1));
  EXPECT_FALSE(loop_.IsPhaseRequested(Phase::Animation));
}

TEST_F(Time, PingPongTurnsAround) {
  CAnimation animation(this, 100, EaseOutQuad);
  animation.SetPingPong(true);
  animation.Start();
  Skip(101);
  Skip(50);
  EXPECT_THAT(value_, DoubleNear(0.75, 0.03));
  Skip(50);
  EXPECT_EQ(std::pair(value_, finishes_), std::pair(0.0, 2));
}

TEST_F(Time, TheFinishMayRestartOrDestroyTheAnimationOrRunAModalLoop) {
  auto animation = std::make_unique<CAnimation>(this, 100);
  animation->Start();
  on_finish_ = [&] { animation->Start(); };
  Skip(101);
  EXPECT_TRUE(animation->IsRunning());
  on_finish_ = [&] {
    gModalAbort = true;
    loop_.RunModal();
    animation.reset();
  };
  Skip(101);
  Skip(101);
  EXPECT_EQ(finishes_, 2);
}

}  // namespace
