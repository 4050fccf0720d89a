#include "gui/timer_manager.h"

CTimerManager& CTimerManager::Instance() {
  static auto* manager = new CTimerManager;
  return *manager;
}

CTimerManager::CTimerManager() { CEventLoop::Instance().AddTickClient(this, kTickMilliseconds); }

TimerId CTimerManager::AddViewTimer(CView* view, uint32_t ticks, uint32_t argument) {
  for (TimerId slot = 0; slot < kTimerCount; ++slot) {
    if (view_timers_[slot].view) continue;
    view_timers_[slot] = {view, {ticks, ticks}, argument};
    return slot;
  }
  return kNoTimer;
}

void CTimerManager::MoveViewTimer(TimerId id, CView* view) {
  if (id < kTimerCount) view_timers_[id].view = view;
}

TimerId CTimerManager::AddCallbackTimer(CTickClient* client, uint32_t ticks) {
  for (TimerId slot = 0; slot < kTimerCount; ++slot) {
    if (callback_timers_[slot].client) continue;
    callback_timers_[slot] = {client, {ticks, ticks}};
    return kCallbackTimerBit | slot;
  }
  return kNoTimer;
}

void CTimerManager::RemoveTimer(TimerId id) {
  const TimerId slot = id & ~kCallbackTimerBit;
  if (slot >= kTimerCount) return;
  if (id & kCallbackTimerBit) {
    callback_timers_[slot] = {};
  } else {
    view_timers_[slot] = {};
  }
}

// A period of 0 wraps around, and so never expires.
bool CTimerManager::Countdown::Expires() {
  if (--remaining != 0) return false;
  remaining = reload;
  return true;
}

void CTimerManager::Tick() {
  for (ViewTimer& timer : view_timers_) {
    if (timer.view && timer.countdown.Expires()) timer.view->Timer(timer.argument);
  }
  for (CallbackTimer& timer : callback_timers_) {
    if (timer.client && timer.countdown.Expires()) timer.client->Tick();
  }
}
