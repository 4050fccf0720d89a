// Hands the screen, the mouse and setup's memory reserve over to something that is booted from setup, and takes them
// back if it returns.
#pragma once

#include "engine/power_on/video.h"

class BootAttempt {
 public:
  BootAttempt();
  BootAttempt(const BootAttempt&) = delete;
  ~BootAttempt();

 private:
  ScreenSize resolution_;
};
