// Periodic timers for views and other objects, on a tick of 100 ms.
#pragma once

#include <array>

#include "gui/event_loop.h"
#include "gui/view.h"

// The slot of a view timer, or kCallbackTimerBit plus the slot of a callback timer.
using TimerId = uint32_t;

constexpr TimerId kNoTimer = 0xFFFFFFFF;
constexpr TimerId kCallbackTimerBit = 0x80000000;

class CTimerManager final : public CTickClient {
 public:
  static constexpr uint32_t kTickMilliseconds = 100;
  static constexpr size_t kTimerCount = 64;

  static CTimerManager& Instance();

  // Calls CView::Timer until it is removed or its view is destroyed. kNoTimer when all are taken.
  TimerId AddViewTimer(CView* view, uint32_t ticks, uint32_t argument);
  // Keeps the period and the countdown. Also revives a timer whose view was destroyed.
  void MoveViewTimer(TimerId id, CView* view);
  // Calls the client's Tick; the client removes the timer before it goes away. kNoTimer when all are taken.
  TimerId AddCallbackTimer(CTickClient* client, uint32_t ticks);
  // Ignores kNoTimer.
  void RemoveTimer(TimerId id);

  void Tick() override;

 private:
  struct Countdown {
    bool Expires();

    uint32_t reload = 0;
    uint32_t remaining = 0;
  };
  struct ViewTimer {
    WeakView view;
    Countdown countdown;
    uint32_t argument = 0;
  };
  struct CallbackTimer {
    CTickClient* client = nullptr;
    Countdown countdown;
  };

  CTimerManager();

  std::array<ViewTimer, kTimerCount> view_timers_{};
  std::array<CallbackTimer, kTimerCount> callback_timers_{};
};
