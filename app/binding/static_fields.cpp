#include "app/binding/static_fields.h"

#include <algorithm>

#include "app/dialogs/date_time_page.h"
#include "platform/base/calendar.h"

namespace {

// The year field takes any year of four digits that it can show; the clock then keeps it within its own century.
constexpr uint64_t kFirstTypedYear = 1970;
constexpr uint64_t kLastTypedYear = 2999;
constexpr uint64_t kFirstClockYear = 1998;
constexpr uint64_t kLastClockYear = 2097;
constexpr uint8_t kMonthsInYear = 12;
constexpr uint64_t kLastUnicastOctet = 223;

// The first octets of the address, the gateway and the name server; the subnet mask's is free.
bool StartsHostAddress(LayoutItemKind kind) {
  return kind == AddressOctetKind(0) || kind == AddressOctetKind(8) || kind == AddressOctetKind(12);
}

uint8_t DaysInEditedMonth() {
  return DaysInMonth(gEditedTime.Year, std::clamp<uint8_t>(gEditedTime.Month, 1, kMonthsInYear));
}

constexpr NumericRange Range(uint64_t minimum, uint64_t maximum) { return {minimum, maximum, 1, DisplayMode::Signed}; }

}  // namespace

NumericRange GetFieldRange(LayoutItemKind kind) {
  switch (kind) {
    case LayoutItemKind::Year:
      return Range(kFirstTypedYear, kLastTypedYear);
    case LayoutItemKind::Month:
      return Range(1, kMonthsInYear);
    case LayoutItemKind::Day:
      return Range(1, DaysInEditedMonth());
    case LayoutItemKind::Hour:
      return Range(0, 23);
    case LayoutItemKind::Minute:
    case LayoutItemKind::Second:
      return Range(0, 59);
    default:
      return Range(0, StartsHostAddress(kind) ? kLastUnicastOctet : UINT8_MAX);
  }
}

uint16_t ReadEditedTimeField(LayoutItemKind kind) {
  const EFI_TIME& time = gEditedTime;
  const uint16_t fields[] = {time.Year, time.Month, time.Day, time.Hour, time.Minute, time.Second};
  return fields[static_cast<uint32_t>(kind) - static_cast<uint32_t>(LayoutItemKind::Year)];
}

void WriteEditedTimeField(LayoutItemKind kind, uint64_t value) {
  const NumericRange range = GetFieldRange(kind);
  const auto clamped = static_cast<uint8_t>(std::clamp(value, range.minimum, range.maximum));
  const auto wrapped = static_cast<uint8_t>(value > range.maximum ? 0 : value);
  EFI_TIME& time = gEditedTime;
  if (kind == LayoutItemKind::Year)
    time.Year = static_cast<uint16_t>(std::clamp(value, kFirstClockYear, kLastClockYear));
  if (kind == LayoutItemKind::Month) time.Month = clamped;
  if (kind == LayoutItemKind::Day) time.Day = clamped;
  if (kind == LayoutItemKind::Hour) time.Hour = wrapped;
  if (kind == LayoutItemKind::Minute) time.Minute = wrapped;
  if (kind == LayoutItemKind::Second) time.Second = wrapped;
  time.Day = std::min(time.Day, DaysInEditedMonth());
}
