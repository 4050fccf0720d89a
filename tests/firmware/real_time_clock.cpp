#include "tests/firmware/real_time_clock.h"

#include "tests/firmware/firmware.h"

namespace fake {
namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 9999;

RealTimeClock& Self() {
  RequireTpl(TPL_CALLBACK, "A time service");
  return Firmware().rtc;
}

std::time_t SecondsSincePowerOn() { return Firmware().events.Now() / kTimerSecond; }

std::optional<std::time_t> ToSeconds(const EFI_TIME& time) {
  if (time.Year < kFirstYear || time.Year > kLastYear || time.Hour > 23 || time.Minute > 59 || time.Second > 59)
    return {};
  std::tm fields{};
  fields.tm_year = time.Year - kFirstYear;
  fields.tm_mon = time.Month - 1;
  fields.tm_mday = time.Day;
  fields.tm_hour = time.Hour;
  fields.tm_min = time.Minute;
  fields.tm_sec = time.Second;
  // timegm moves a day that does not exist into the next month.
  const std::time_t seconds = timegm(&fields);
  if (fields.tm_mon != time.Month - 1 || fields.tm_mday != time.Day) return {};
  return seconds;
}

}  // namespace

void RealTimeClock::Publish(EFI_RUNTIME_SERVICES& services) {
  services.GetTime = [](EFI_TIME* time, void*) {
    if (!time) return EFI_INVALID_PARAMETER;
    if (!EFI_ERROR(Self().status)) *time = Self().Now();
    Firmware().events.Poll();
    return Self().status;
  };
  services.SetTime = [](const EFI_TIME* time) {
    if (EFI_ERROR(Self().status)) return Self().status;
    return time && Self().Set(*time) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
  };
  services.GetWakeupTime = [](bool* enabled, bool* pending, EFI_TIME* time) {
    if (EFI_ERROR(Self().status)) return Self().status;
    if (!enabled || !pending || !time) return EFI_INVALID_PARAMETER;
    *enabled = Self().alarm_enabled;
    *pending = false;
    *time = Self().alarm;
    return EFI_SUCCESS;
  };
  services.SetWakeupTime = [](bool enable, const EFI_TIME* time) {
    if (EFI_ERROR(Self().status)) return Self().status;
    if (enable && (!time || !ToSeconds(*time))) return EFI_INVALID_PARAMETER;
    if (enable) Self().alarm = *time;
    Self().alarm_enabled = enable;
    return EFI_SUCCESS;
  };
}

EFI_TIME RealTimeClock::Now() const {
  const std::time_t seconds = kPowerOnTime + offset_ + SecondsSincePowerOn();
  std::tm fields;
  gmtime_r(&seconds, &fields);
  EFI_TIME time{};
  time.Year = fields.tm_year + kFirstYear;
  time.Month = fields.tm_mon + 1;
  time.Day = fields.tm_mday;
  time.Hour = fields.tm_hour;
  time.Minute = fields.tm_min;
  time.Second = fields.tm_sec;
  return time;
}

bool RealTimeClock::Set(const EFI_TIME& time) {
  const auto seconds = ToSeconds(time);
  if (seconds) offset_ = *seconds - kPowerOnTime - SecondsSincePowerOn();
  return seconds.has_value();
}

}  // namespace fake
