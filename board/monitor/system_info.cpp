// The texts of the readings, with the limits beyond which they turn red.
#include "app/system_info.h"

#include <algorithm>

#include "board/monitor/text_colours.h"
#include "board/service/setup_service.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/uefi/board_monitor.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/board_stores.h"
#include "resources/build_settings.h"

constexpr SystemInfoCounts SystemInfoProviders = {
    .cpu_monitor_rows = 5,
    .memory_monitor_rows = 3,
    .voltage_monitor_rows = 3,
    .fan_count = 4,
    .dimm_slot_count = 4,
    .easy_mode_rotation_count = 7,
    .drive_row_count = 9,
    .easy_mode_switch_present = false,
};

namespace {

constexpr const char16_t* kDimmSlots[] = {u"DIMM_A1", u"DIMM_A2", u"DIMM_B1", u"DIMM_B2"};
// A slot name added or removed has to go with a change of dimm_slot_count, or the build stops
// here.
static_assert(std::size(kDimmSlots) == SystemInfoProviders.dimm_slot_count);

struct FanItem {
  InfoItem item;
  Sensor sensor;
  std::optional<size_t> limit_record;  // in the Ventix store
};

// The CPU fan and the optional CPU fan share record 0, so one limit governs both. The pumps have
// no record and never turn red.
constexpr FanItem kFans[] = {
    {InfoItem::CpuFan, Sensor::CpuFan, 0},
    {InfoItem::ChassisFan1, Sensor::ChassisFan1, 1},
    {InfoItem::ChassisFan2, Sensor::ChassisFan2, 2},
    {InfoItem::ChassisFan3, Sensor::ChassisFan3, 3},
    {InfoItem::CpuOptionalFan, Sensor::CpuOptionalFan, 0},
    {InfoItem::WaterPump, Sensor::WaterPump, std::nullopt},
    {InfoItem::AioPump, Sensor::AioPump, std::nullopt},
};

// In millivolts. Both ends still count as normal.
struct VoltageItem {
  InfoItem item;
  Sensor sensor;
  // Readings are unsigned, so a lowest of 0 switches the lower check off: the core and memory
  // voltages can turn red only by being too high.
  uint64_t lowest;
  uint64_t highest;
};

// clang-format off
constexpr VoltageItem kVoltages[] = {
    {InfoItem::CoreVoltage, Sensor::CoreVoltage, 0, 1630},
    {InfoItem::MemoryVoltage, Sensor::MemoryVoltage, 0, 2000},
    {InfoItem::Rail3V3, Sensor::Rail3V3, 2970, 3630},
    {InfoItem::Rail5V, Sensor::Rail5V, 4500, 5500},
    {InfoItem::Rail12V, Sensor::Rail12V, 10800, 13200},
};
// clang-format on

// In degrees Celsius. The limit itself is already too hot.
struct TemperatureItem {
  InfoItem item;
  Sensor sensor;
  int64_t too_hot;
};

constexpr TemperatureItem kTemperatures[] = {
    {InfoItem::CpuTemperature, Sensor::CpuTemperature, 85},
    {InfoItem::BoardTemperature, Sensor::BoardTemperature, 60},
};

// A fan's low limit is stored as a count of these steps less one, and 0 stands for none.
constexpr uint64_t kRpmPerLimitStep = 100;

// The escape goes in front and nothing resets the colour afterwards, so text appended to the
// result would follow a red escape.
std::u16string RedIf(bool alarming, const std::u16string& text) { return alarming ? kRedText + text : text; }

std::u16string CpuNameText() {
  constexpr size_t kMaxLength = 80;
  constexpr size_t kLineLength = 38;
  auto* service = LocateProtocol<CPU_NAME_PROTOCOL>();
  const CPU_NAME_RECORD* record = nullptr;
  // A failure at any step, down to a record without a brand string, gives a single blank and not
  // an empty text.
  if (!service || EFI_ERROR(service->GetRecord(service, 0, &record)) || !record || !record->Brand) return u" ";

  std::string name;
  for (const char* next = record->Brand; name.size() < kMaxLength && *next; ++next) name += *next;
  // The search runs backwards from index 37, so the first line has at most 37 characters. The
  // blank is replaced, not added to, which keeps the length. A name of 38 or more characters
  // without a blank that early stays on one line.
  const size_t blank = name.rfind(' ', kLineLength - 1);
  if (name.size() >= kLineLength && blank != name.npos) name[blank] = '\n';
  return Widen(name);
}

std::u16string MegahertzText(Sensor sensor) { return Format(u"%u MHz", ReadHwMonitorValue(sensor)); }

std::u16string BaseClockText() {
  // The raw value divided by 1000 gives hundredths of a megahertz: 9980000 becomes 9980 and is
  // shown as "99.80 MHz".
  const uint64_t hundredths = ReadHwMonitorValue(Sensor::BaseClock) / 1000;
  return Format(u"%u.%02u MHz", hundredths / 100, hundredths % 100);
}

std::u16string RatioText() {
  const uint64_t thousandths = ReadHwMonitorValue(Sensor::CpuRatio);
  // Trailing zeros go first, then a bare point: 36250 gives "36.250" and ends as "36.25x", 36000
  // gives "36.000" and ends as "36x". The point stops the loop, so zeros of the whole part
  // survive.
  std::u16string text = Format(u"%u.%03u", thousandths / 1000, thousandths % 1000);
  while (text.back() == u'0') text.pop_back();
  if (text.back() == u'.') text.pop_back();
  return text + u'x';
}

// The padding to three digits matters: 1050 has to read "1.050 V", not "1.50 V".
std::u16string VoltageText(uint64_t millivolts) { return Format(u"%u.%03u V", millivolts / 1000, millivolts % 1000); }

// A sensor that yields 0 is shown as "0.000 V", in red for the three rails because 0 lies below
// their lowest value.
std::u16string VoltageText(const VoltageItem& voltage) {
  const uint64_t millivolts = ReadHwMonitorValue(voltage.sensor);
  return RedIf(millivolts < voltage.lowest || millivolts > voltage.highest, VoltageText(millivolts));
}

std::u16string TemperatureText(const TemperatureItem& temperature) {
  // Turns the unsigned reading back into a signed one; without this, a temperature below zero
  // would compare as a huge number and turn red.
  const int64_t degrees = ReadHwMonitorValue(temperature.sensor);
  return RedIf(degrees >= temperature.too_hot, Format(u"%d°C", degrees));
}

std::u16string FanText(const FanItem& fan, const VENTIX_STORE& settings, uint64_t* raw) {
  const uint64_t speed = ReadHwMonitorValue(fan.sensor);
  // Stored before the early return, so the caller also learns of a speed of 0.
  if (raw) *raw = speed;
  // A fan that reads 0 is shown in grey as absent, even when a low limit is set for it.
  if (speed == 0) return std::u16string(kGreyText) + kNothingThere;
  const uint64_t limit = fan.limit_record ? settings.Fans[*fan.limit_record].SpeedLowLimit : 0;
  // A stored limit of 5 means (5 + 1) * 100 = 600 RPM: 600 is red, 601 is not.
  return RedIf(limit != 0 && speed <= (limit + 1) * kRpmPerLimitStep, Format(u"%d RPM", speed));
}

std::optional<std::u16string> PlainItemText(InfoItem item) {
  switch (item) {
    case InfoItem::BoardLine:
      return Format(u"%a    BIOS Ver. %a%a", kBoardModel, kFirmwareMajor, kFirmwareMinor);
    case InfoItem::CpuName:
      return CpuNameText();
    case InfoItem::CpuFrequency:
      return MegahertzText(Sensor::CpuFrequency);
    case InfoItem::BaseClock:
      return BaseClockText();
    case InfoItem::CpuRatio:
      return RatioText();
    case InfoItem::MemorySummary:
      return Format(u"%u MB (DDR4 %uMHz)", ReadHwMonitorValue(Sensor::MemorySize),
                    ReadHwMonitorValue(Sensor::MemoryFrequency));
    case InfoItem::MemoryFrequency:
      return MegahertzText(Sensor::MemoryFrequency);
    case InfoItem::SpareVoltage:
      // A fixed "0.000 V"; no sensor is read for this item.
      return VoltageText(0);
    case InfoItem::MemorySize:
      return Format(u"%u MB", ReadHwMonitorValue(Sensor::MemorySize));
    default:
      return std::nullopt;
  }
}

// The three tables with limits are searched first, and what they lack goes to PlainItemText. Only
// a fan writes to raw; for other items it stays as the caller left it.
std::optional<std::u16string> ItemText(InfoItem item, const VENTIX_STORE& fan_settings, uint64_t* raw) {
  if (const auto fan = std::ranges::find(kFans, item, &FanItem::item); fan != std::end(kFans)) {
    return FanText(*fan, fan_settings, raw);
  }
  if (const auto voltage = std::ranges::find(kVoltages, item, &VoltageItem::item); voltage != std::end(kVoltages)) {
    return VoltageText(*voltage);
  }
  const auto temperature = std::ranges::find(kTemperatures, item, &TemperatureItem::item);
  return temperature != std::end(kTemperatures) ? TemperatureText(*temperature) : PlainItemText(item);
}

std::u16string ModuleText(uint8_t slot) {
  const auto* service = LocateProtocol<DIMM_INFO_PROTOCOL>();
  // Without the service the text is empty, whereas a failed query for the slot gives "N/A".
  if (!service) return {};
  DIMM_INFO info{};
  if (EFI_ERROR(service->Query(slot, &info))) return kNothingThere;
  return Format(u"%s %uMB %uMHz", Ucs2FieldText(BytesOf(info.Module)), info.Size, info.Speed);
}

}  // namespace

// While the fan settings or the "Setup" variable cannot be had, both outputs are left untouched.
// Otherwise text is overwritten, and an item that has no text clears it.
void GetSystemInfoText(InfoItem item, std::optional<std::u16string>& text, uint64_t* raw) {
  const auto* fan_settings = GetVariableBufferAs<VENTIX_STORE>(kVentixName, kSetupVariableGuid);
  if (!fan_settings || GetVariableBuffer(kSetupVariableName, kSetupVariableGuid).empty()) return;
  text = ItemText(item, *fan_settings, raw);
}

std::u16string GetDimmInfoText(uint8_t slot) {
  // The range check comes before the name is looked up: slots 0 to 3 give a labelled text, higher
  // ones an empty text.
  return slot < std::size(kDimmSlots) ? LabelledText(kDimmSlots[slot], ModuleText(slot)) : u"";
}

bool ReadEasyModeSwitch() { return false; }

// Reports success but drops the value, in line with easy_mode_switch_present being false.
EFI_STATUS WriteEasyModeSwitch(uint8_t) { return EFI_SUCCESS; }
