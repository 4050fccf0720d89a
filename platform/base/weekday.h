// The day of the week in the Gregorian calendar.
#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

// 0 is Sunday. Zeller's congruence, which counts the months from March.
constexpr uint32_t GetDayOfWeek(const EFI_TIME& date) {
  const bool early = date.Month <= 2;
  const uint32_t month = early ? date.Month + 10 : date.Month - 2;
  // The calendar repeats after 400 years; adding them keeps the year before year 0 positive.
  const uint32_t year = date.Year + 400 - (early ? 1 : 0);
  return (date.Day + (13 * month - 1) / 5 + year + year / 4 - year / 100 + year / 400) % 7;
}
