// Task priorities, events, timers and the clock. Time stands still unless a test advances it or the code under test
// stalls, waits, or polls for something that is not there yet.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/uefi/services.h"

namespace fake {

class Events {
 public:
  ~Events();
  void Publish(EFI_BOOT_SERVICES& services);

  // Times count 100 ns, as timers do: Advance(3 * kTimerSecond). Notify functions run as their timers expire.
  void Advance(uint64_t time);
  uint64_t Now() const { return now_; }
  // What one fruitless poll costs.
  uint64_t poll_time = kTimerMillisecond;
  void Poll() { Advance(poll_time); }

  EFI_TPL Tpl() const { return tpl_; }
  size_t OpenEvents() const { return events_.size(); }
  size_t ArmedTimers() const;
  void SignalGroup(const EFI_GUID& group);

  // When set, CreateEvent or SetTimer returns this.
  EFI_STATUS create_status = EFI_SUCCESS;
  EFI_STATUS set_timer_status = EFI_SUCCESS;

  // A device's wait event: it counts as signalled whenever `ready` says so.
  EFI_EVENT CreateDeviceEvent(std::function<bool()> ready);
  // Forgets the priority and the notifications of code that has been stopped for good.
  void AbandonRunningCode();

 private:
  struct Event {
    EFI_EVENT handle() const { return reinterpret_cast<EFI_EVENT>(~hidden_handle); }

    uintptr_t hidden_handle = 0;
    EFI_EVENT kept_handle = nullptr;  // set unless losing the handle would be a leak
    uint64_t serial = 0;
    uint32_t type = 0;
    EFI_TPL tpl = 0;
    EFI_EVENT_NOTIFY notify = nullptr;
    void* context = nullptr;
    std::optional<EFI_GUID> group;
    std::function<bool()> ready;
    bool signaled = false;
    std::optional<uint64_t> due;
    uint64_t period = 0;
  };

  Event& Find(EFI_EVENT handle, const char* service);
  Event& Add();
  EFI_TPL Raise(EFI_TPL tpl);
  void Restore(EFI_TPL tpl);
  EFI_STATUS Create(uint32_t type, EFI_TPL, EFI_EVENT_NOTIFY, void* context, const EFI_GUID* group, EFI_EVENT* handle);
  EFI_STATUS SetTimer(EFI_EVENT handle, EFI_TIMER_DELAY delay, uint64_t time);
  EFI_STATUS Wait(size_t count, EFI_EVENT* handles, size_t* index);
  EFI_STATUS Check(EFI_EVENT handle);
  void Signal(EFI_EVENT handle);
  void Close(EFI_EVENT handle);
  void MarkSignaled(Event& event);
  void RunNotifications();
  Event* NextTimer(uint64_t until);

  std::map<uintptr_t, Event> events_;
  std::vector<Event*> pending_;
  EFI_TPL tpl_ = TPL_APPLICATION;
  uint64_t now_ = 0;
  uint64_t serial_ = 0;
};

}  // namespace fake
