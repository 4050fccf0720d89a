/*
 * Keeps the task priority, the events and a simulated clock behind the boot services that Publish
 * fills in. Signalling marks an event and, if it has a notification for that, queues it in
 * pending_; RunNotifications runs the queued ones whose priority is above the current one, and
 * Restore lets those run that were held back. The clock moves only in Advance, which stalls and
 * fruitless polls call and which signals timers as they come due. Notify functions can call back
 * into these services, so state is settled before each such call.
 */
#include "tests/firmware/events.h"

#include <algorithm>

#include "tests/firmware/firmware.h"

namespace fake {
namespace {

constexpr uint64_t kLongestWait = 600 * kTimerSecond;
// The clock counts 100 ns, so Stall(50) advances it by 500.
constexpr uint64_t kTimerMicrosecond = 10;
constexpr EFI_GUID kExitBootServicesGroup = Guid("27ABF055-B1B8-4C26-8048-748F37BAA2DF");

Events& Self() { return Firmware().events; }

}  // namespace

Events::~Events() {
  // The map holds only complements of the handles, so the one-byte allocations from Add have to be
  // freed by hand.
  for (const auto& [key, event] : events_) delete static_cast<char*>(event.handle());
}

void Events::Publish(EFI_BOOT_SERVICES& services) {
  services.RaiseTPL = [](EFI_TPL tpl) { return Self().Raise(tpl); };
  services.RestoreTPL = [](EFI_TPL tpl) { Self().Restore(tpl); };
  services.CreateEventEx = [](auto... arguments) { return Self().Create(arguments...); };
  services.CreateEvent = [](uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context, EFI_EVENT* handle) {
    // CreateEvent has no group parameter, so this event type is turned into membership of the
    // group that ExitBootServices signals.
    const EFI_GUID* group = type == EVT_SIGNAL_EXIT_BOOT_SERVICES ? &kExitBootServicesGroup : nullptr;
    return Self().Create(type, tpl, notify, context, group, handle);
  };
  services.SetTimer = [](auto... arguments) { return Self().SetTimer(arguments...); };
  services.WaitForEvent = [](auto... arguments) { return Self().Wait(arguments...); };
  services.CheckEvent = [](EFI_EVENT handle) {
    RequireTpl(TPL_NOTIFY, "CheckEvent");
    const EFI_STATUS status = Self().Check(handle);
    // Lets time pass so that a loop around CheckEvent gets to see its timer expire. The status was
    // taken before, so the caller learns of it at the next check.
    if (status == EFI_NOT_READY) Self().Poll();
    return status;
  };
  services.SignalEvent = [](EFI_EVENT handle) {
    if (handle) Self().Signal(handle);
    return handle ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
  };
  services.CloseEvent = [](EFI_EVENT handle) {
    if (handle) Self().Close(handle);
    return handle ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
  };
  services.Stall = [](size_t microseconds) {
    Self().Advance(microseconds * kTimerMicrosecond);
    return EFI_SUCCESS;
  };
  services.ExitBootServices = [](EFI_HANDLE, size_t) {
    Self().SignalGroup(kExitBootServicesGroup);
    return EFI_SUCCESS;
  };
}

Events::Event& Events::Find(EFI_EVENT handle, const char* service) {
  const auto found = events_.find(Hidden(handle));
  if (found == events_.end()) Fault(std::string(service) + " on an event that is closed or was never created");
  return found->second;
}

Events::Event& Events::Add() {
  // The byte only lends its address as a unique handle. Map nodes do not move, so Event pointers
  // in pending_ survive the adding and closing of other events.
  const uintptr_t key = Hidden(new char);
  Event& event = events_[key];
  event.hidden_handle = key;
  event.serial = ++serial_;
  return event;
}

EFI_TPL Events::Raise(EFI_TPL tpl) {
  if (tpl < tpl_ || tpl > TPL_HIGH_LEVEL) Fault("RaiseTPL from " + std::to_string(tpl_) + " to " + std::to_string(tpl));
  return std::exchange(tpl_, tpl);
}

void Events::Restore(EFI_TPL tpl) {
  if (tpl > tpl_) Fault("RestoreTPL from " + std::to_string(tpl_) + " to " + std::to_string(tpl));
  tpl_ = tpl;
  RunNotifications();
}

void Events::RunNotifications() {
  // Only events strictly above this level run. At TPL_CALLBACK a queued TPL_NOTIFY event runs,
  // while a TPL_CALLBACK one waits until the priority drops.
  const EFI_TPL level = tpl_;
  while (!pending_.empty()) {
    // max_element returns the first of equals, so events of the same priority run in the order in
    // which they were queued.
    const auto next =
        std::max_element(pending_.begin(), pending_.end(), [](Event* a, Event* b) { return a->tpl < b->tpl; });
    Event& event = **next;
    if (event.tpl <= level) return;
    // Dequeued and reset before the call, so that the function can signal its own event again.
    // After the call the event is not touched, because the function may have closed it.
    pending_.erase(next);
    if (event.type & EVT_NOTIFY_SIGNAL) event.signaled = false;
    tpl_ = event.tpl;
    event.notify(event.handle(), event.context);
    tpl_ = level;
  }
}

void Events::AbandonRunningCode() {
  // An event left marked but no longer queued would never notify again, since MarkSignaled ignores
  // one that is already signalled.
  for (Event* event : std::exchange(pending_, {})) event->signaled = false;
  tpl_ = TPL_APPLICATION;
}

EFI_STATUS Events::Create(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context, const EFI_GUID* group,
                          EFI_EVENT* handle) {
  RequireTpl(TPL_NOTIFY, "CreateEvent");
  const bool notifies = type & (EVT_NOTIFY_SIGNAL | EVT_NOTIFY_WAIT);
  if (!handle || (notifies && (!notify || tpl <= TPL_APPLICATION || tpl >= TPL_HIGH_LEVEL)))
    return EFI_INVALID_PARAMETER;
  if (EFI_ERROR(create_status)) return create_status;
  Event& event = Add();
  event.type = type;
  event.tpl = tpl;
  event.context = context;
  if (group) event.group = *group;
  // A notify function is told its event, so nobody has to remember one that has one.
  if (notifies) {
    event.notify = notify;
    event.kept_handle = event.handle();
  }
  *handle = event.handle();
  return EFI_SUCCESS;
}

EFI_EVENT Events::CreateDeviceEvent(std::function<bool()> ready) {
  Event& event = Add();
  event.ready = std::move(ready);
  return event.kept_handle = event.handle();
}

void Events::Close(EFI_EVENT handle) {
  RequireTpl(TPL_NOTIFY, "CloseEvent");
  // pending_ points into events_, so the queued notification must go before the event is erased.
  std::erase(pending_, &Find(handle, "CloseEvent"));
  Firmware().protocols.ForgetEvent(handle);
  events_.erase(Hidden(handle));
  delete static_cast<char*>(handle);
}

void Events::MarkSignaled(Event& event) {
  // Signalling twice before the notification has run queues it once.
  if (std::exchange(event.signaled, true)) return;
  if (event.type & EVT_NOTIFY_SIGNAL) pending_.push_back(&event);
}

void Events::Signal(EFI_EVENT handle) {
  Event& event = Find(handle, "SignalEvent");
  // The scan finds this event too, so it is signalled along with the rest of its group.
  if (event.group) return SignalGroup(EFI_GUID(*event.group));
  MarkSignaled(event);
  RunNotifications();
}

void Events::SignalGroup(const EFI_GUID& group) {
  // The map of events is ordered by address; sorting by serial makes members of equal priority run
  // in order of creation.
  std::map<uint64_t, Event*> by_age;
  for (auto& [key, event] : events_) {
    if (event.group == group) by_age[event.serial] = &event;
  }
  // Marks all members before any function runs, as a function could close a member that by_age
  // still points to.
  for (auto [serial, event] : by_age) MarkSignaled(*event);
  RunNotifications();
}

EFI_STATUS Events::Check(EFI_EVENT handle) {
  if (!handle) return EFI_INVALID_PARAMETER;
  Event& event = Find(handle, "CheckEvent");
  if (event.type & EVT_NOTIFY_SIGNAL) return EFI_INVALID_PARAMETER;
  if (event.ready) return event.ready() ? EFI_SUCCESS : EFI_NOT_READY;
  // The notify function of a wait event is its chance to signal the event. If the priority allows,
  // it runs here, before the result is read.
  if (!event.signaled && event.notify && std::find(pending_.begin(), pending_.end(), &event) == pending_.end()) {
    pending_.push_back(&event);
    RunNotifications();
  }
  // Looked up again because the notify function may have closed the event. Success consumes the
  // signal.
  return std::exchange(Find(handle, "CheckEvent").signaled, false) ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS Events::Wait(size_t count, EFI_EVENT* handles, size_t* index) {
  RequireTpl(TPL_APPLICATION, "WaitForEvent");
  if (!count || !handles || !index) return EFI_INVALID_PARAMETER;
  for (uint64_t start = now_;; Poll()) {
    // The caller's index is the loop counter, so on return it names the event that was signalled
    // or was invalid.
    for (*index = 0; *index < count; ++*index) {
      if (const EFI_STATUS status = Check(handles[*index]); status != EFI_NOT_READY) return status;
    }
    if (now_ - start > kLongestWait) {
      Firmware().runner.Stop(Outcome::Waiting);
      // If Stop returns, the wait gets another full kLongestWait.
      start = now_;
    }
  }
}

EFI_STATUS Events::SetTimer(EFI_EVENT handle, EFI_TIMER_DELAY delay, uint64_t time) {
  RequireTpl(TPL_NOTIFY, "SetTimer");
  if (!handle || delay > TimerRelative) return EFI_INVALID_PARAMETER;
  Event& event = Find(handle, "SetTimer");
  if (!(event.type & EVT_TIMER)) return EFI_INVALID_PARAMETER;
  if (EFI_ERROR(set_timer_status)) return set_timer_status;
  // A time of 0 means the next tick of the timer interrupt.
  if (!time) time = kTimerMillisecond;
  event.period = delay == TimerPeriodic ? time : 0;
  // ~now_ is the distance to the largest clock value, so a huge time saturates instead of wrapping
  // into the past.
  event.due = delay == TimerCancel ? std::nullopt : std::optional(now_ + std::min(time, ~now_));
  return EFI_SUCCESS;
}

size_t Events::ArmedTimers() const {
  return std::count_if(events_.begin(), events_.end(), [](const auto& entry) { return entry.second.due.has_value(); });
}

Events::Event* Events::NextTimer(uint64_t until) {
  Event* next = nullptr;
  for (auto& [key, event] : events_) {
    if (!event.due || *event.due > until) continue;
    if (!next || std::pair(*event.due, event.serial) < std::pair(*next->due, next->serial)) next = &event;
  }
  return next;
}

// A notify function may poll, and so advance the clock past `until` by itself.
void Events::Advance(uint64_t time) {
  const uint64_t until = now_ + time;
  // Searches afresh each round, since a notify function may set, cancel or close timers. With a
  // period of 10 ms, advancing from 0 by 35 ms signals at 10, 20 and 30 and ends at 35.
  while (Event* timer = NextTimer(until)) {
    now_ = std::max(now_, *timer->due);
    // Rearmed before the signal, so that a notify function which cancels or resets its timer has
    // the last word.
    timer->due = timer->period ? std::optional(now_ + timer->period) : std::nullopt;
    Signal(timer->handle());
  }
  now_ = std::max(now_, until);
}

}  // namespace fake
