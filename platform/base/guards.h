// Scope guards for events, files, the task priority and flags.
#pragma once

#include <memory>
#include <utility>

#include "platform/uefi/file_system.h"
#include "platform/uefi/services.h"

// Owns an event. It is false when the event could not be made.
class ScopedEvent {
 public:
  ScopedEvent() = default;
  explicit ScopedEvent(EFI_EVENT event) : event_(event) {}

  static ScopedEvent Create(uint32_t type, EFI_TPL tpl = TPL_CALLBACK, EFI_EVENT_NOTIFY notify = nullptr,
                            void* context = nullptr) {
    EFI_EVENT event = nullptr;
    return ScopedEvent(EFI_ERROR(gBS->CreateEvent(type, tpl, notify, context, &event)) ? nullptr : event);
  }

  // A running timer. Without a notify function it is polled with IsSignaled().
  static ScopedEvent Timer(EFI_TIMER_DELAY delay, uint64_t time, EFI_EVENT_NOTIFY notify = nullptr,
                           void* context = nullptr, EFI_TPL tpl = TPL_CALLBACK) {
    ScopedEvent timer = Create(notify ? EVT_TIMER | EVT_NOTIFY_SIGNAL : EVT_TIMER, tpl, notify, context);
    if (timer && EFI_ERROR(gBS->SetTimer(timer.get(), delay, time))) timer.Close();
    return timer;
  }

  // Takes the signal back, as CheckEvent does.
  bool IsSignaled() const { return event_ && gBS->CheckEvent(get()) == EFI_SUCCESS; }
  void Close() { event_.reset(); }
  EFI_EVENT Release() { return event_.release(); }

  EFI_EVENT get() const { return event_.get(); }
  explicit operator bool() const { return event_ != nullptr; }

 private:
  struct Closer {
    void operator()(EFI_EVENT event) const { gBS->CloseEvent(event); }
  };
  std::unique_ptr<void, Closer> event_;
};

struct FileCloser {
  void operator()(EFI_FILE_PROTOCOL* file) const { file->Close(file); }
};
using ScopedFile = std::unique_ptr<EFI_FILE_PROTOCOL, FileCloser>;

inline EFI_TPL CurrentTpl() {
  const EFI_TPL tpl = gBS->RaiseTPL(TPL_HIGH_LEVEL);
  gBS->RestoreTPL(tpl);
  return tpl;
}

class ScopedTpl {
 public:
  explicit ScopedTpl(EFI_TPL tpl) : previous_(gBS->RaiseTPL(tpl)) {}
  ScopedTpl(const ScopedTpl&) = delete;
  ~ScopedTpl() { gBS->RestoreTPL(previous_); }

 private:
  EFI_TPL previous_;
};

// Drops to the application level, whatever the caller's is, for code that needs timers and notifications to run.
class ScopedApplicationTpl {
 public:
  ScopedApplicationTpl() : previous_(gBS->RaiseTPL(TPL_HIGH_LEVEL)) { gBS->RestoreTPL(TPL_APPLICATION); }
  ScopedApplicationTpl(const ScopedApplicationTpl&) = delete;
  ~ScopedApplicationTpl() {
    if (previous_ > TPL_APPLICATION) gBS->RaiseTPL(previous_);
  }

 private:
  EFI_TPL previous_;
};

// Gives a variable a value for the length of a scope.
template <typename T>
class ScopedValue {
 public:
  ScopedValue(T& variable, std::type_identity_t<T> value)
      : variable_(variable), previous_(std::exchange(variable, std::move(value))) {}
  ScopedValue(const ScopedValue&) = delete;
  ~ScopedValue() { variable_ = std::move(previous_); }

 private:
  T& variable_;
  T previous_;
};

// Runs an action when the scope ends, unless it was cancelled.
template <typename Action>
class ScopeExit {
 public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ~ScopeExit() {
    if (armed_) action_();
  }
  void Cancel() { armed_ = false; }

 private:
  Action action_;
  bool armed_ = true;
};
