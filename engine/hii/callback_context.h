// Who the engine is calling at the moment, for the driver that calls back into the form browser.
#pragma once

#include <cstdint>

#include "engine/setup_ui.h"
#include "platform/uefi/types.h"

// BrowserCallback works only while one of these is set.
inline bool gDriverCallActive = false;  // inside another driver's routing or configuration-access code
inline bool gInFormCallback = false;    // inside a form callback, or a series of them

struct CallbackContext {
  EFI_HII_HANDLE handle = nullptr;
  uint32_t variable_id = 0;
};

// The innermost call; all zero outside any.
inline CallbackContext gCallbackContext;

// Stands around code of another driver that may show screens of its own: a pop-up in text, a whole form browser.
// Setup takes the screen back when the outermost one ends.
class ScopedScreenLoan {
 public:
  ScopedScreenLoan() { ++depth_; }
  ScopedScreenLoan(const ScopedScreenLoan&) = delete;
  ~ScopedScreenLoan() {
    if (--depth_ == 0) TakeBackScreen();
  }

 private:
  static inline uint32_t depth_ = 0;
};

// Stands around every call into a form set's driver.
class ScopedDriverCall {
 public:
  ScopedDriverCall(EFI_HII_HANDLE handle, uint32_t variable_id)
      : outer_(gCallbackContext), was_active_(gDriverCallActive) {
    gCallbackContext = {handle, variable_id};
    gDriverCallActive = true;
  }
  ScopedDriverCall(const ScopedDriverCall&) = delete;
  ~ScopedDriverCall() {
    gCallbackContext = outer_;
    gDriverCallActive = was_active_;
  }

 private:
  CallbackContext outer_;
  bool was_active_;
  ScopedScreenLoan screen_;
};
