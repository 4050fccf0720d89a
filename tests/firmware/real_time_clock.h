// The calendar clock and its wake-up alarm. It runs with the timers' clock.
#pragma once

#include <ctime>

#include "platform/uefi/services.h"

namespace fake {

class RealTimeClock {
 public:
  void Publish(EFI_RUNTIME_SERVICES& services);

  // At power-on it is Friday 15 March 2024, 12:00:00.
  EFI_TIME Now() const;
  // False for a date or time that does not exist.
  bool Set(const EFI_TIME& time);

  EFI_TIME alarm{2024, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  bool alarm_enabled = false;
  // When set, all four services return this.
  EFI_STATUS status = EFI_SUCCESS;

 private:
  static constexpr std::time_t kPowerOnTime = 1710504000;
  std::time_t offset_ = 0;
};

}  // namespace fake
