/*
 * Answers the callback of a sensor question by putting the current reading, or a fixed choice
 * mark, into the text of that question's status option. The question's row in a constant table
 * gives the string, the register and the limits. The monitor protocol is looked up for each
 * reading, so it may appear late or be absent. The last text of each row is kept per row, not per
 * driver, and an unchanged text is not set again.
 */
#include "refboard/forms/monitor_tab.h"

#include <algorithm>

#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/base/variable.h"
#include "platform/uefi/board_monitor.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/board_stores.h"
#include "platform/uefi/ifr.h"
#include "refboard/forms/board_forms.h"

namespace refboard {
namespace {

using namespace board_forms;

enum Quantity { kTemperature, kFanSpeed, kVoltage };

struct SensorRow {
  EFI_QUESTION_ID question;
  EFI_STRING_ID status;
  Quantity quantity;
  MonitorRegister number;
  // Both limits are in the unit of the raw reading and still count as normal: a processor at 849
  // (84.9°C) is not marked, at 850 it is. Fans are judged by IsTooSlow instead.
  int32_t lowest = 0;
  int32_t highest = INT32_MAX;
  std::optional<size_t> fan_record = {};  // whose low speed warning applies
};

constexpr SensorRow kRows[] = {
    {Question::CpuTemperature, String::CpuTemperature, kTemperature, MonitorRegister::CpuTemperature, 0, 849},
    {Question::BoardTemperature, String::BoardTemperature, kTemperature, MonitorRegister::BoardTemperature, 0, 599},
    {Question::CpuFanSpeed, String::CpuFanSpeed, kFanSpeed, MonitorRegister::CpuFan, 0, INT32_MAX, 0},
    {Question::ChassisFan1Speed, String::ChassisFan1Speed, kFanSpeed, MonitorRegister::ChassisFan1, 0, INT32_MAX, 1},
    {Question::ChassisFan2Speed, String::ChassisFan2Speed, kFanSpeed, MonitorRegister::ChassisFan2, 0, INT32_MAX, 2},
    {Question::ChassisFan3Speed, String::ChassisFan3Speed, kFanSpeed, MonitorRegister::ChassisFan3, 0, INT32_MAX, 3},
    {Question::PumpSpeed, String::PumpSpeed, kFanSpeed, MonitorRegister::WaterPump},
    {Question::CoreVoltageReading, String::CoreVoltageReading, kVoltage, MonitorRegister::CoreVoltage, 0, 1630},
    {Question::Rail3V3, String::Rail3V3, kVoltage, MonitorRegister::Rail3V3, 2970, 3630},
    {Question::Rail5V, String::Rail5V, kVoltage, MonitorRegister::Rail5V, 4500, 5500},
    {Question::Rail12V, String::Rail12V, kVoltage, MonitorRegister::Rail12V, 10800, 13200},
};

constexpr uint8_t kIgnore = 0;
constexpr char16_t kShowChoice[] = u"[:N,00,W,000]";

std::u16string gShown[std::size(kRows)];

// The mark carries the length of the text in hexadecimal: "1200 RPM" becomes "[:M,08,W,000]1200
// RPM".
std::u16string Marked(std::u16string_view text, bool alarming = false) {
  return Format(u"[:M,%02X,%c,000]%s", text.size(), alarming ? u'R' : u'W', text);
}

// Reads the stored limit anew at each call. A limit of 0, a missing variable or a row without a
// fan record gives no warning; a limit of 5 marks speeds up to (5 + 1) * 100 = 600.
bool IsTooSlow(const SensorRow& row, int32_t speed) {
  const auto settings = row.fan_record ? GetVariableAs<VENTIX_STORE>(kVentixName, kSetupVariableGuid) : std::nullopt;
  const int32_t limit = settings ? settings->Fans[*row.fan_record].SpeedLowLimit : 0;
  return limit != 0 && speed <= (limit + 1) * 100;
}

std::u16string StatusText(const SensorRow& row) {
  const auto* monitor = LocateProtocol<HW_MONITOR_PROTOCOL>();
  if (!monitor) return Marked(u"N/A");
  if (row.quantity == kFanSpeed) {
    const int32_t speed = monitor->ReadFanSpeed(row.number);
    // A speed of 0 becomes N/A without an alarm, whatever the limit.
    return speed ? Marked(Format(u"%d RPM", speed), IsTooSlow(row, speed)) : Marked(u"N/A");
  }
  const int32_t value = (row.quantity == kVoltage ? monitor->ReadVoltage : monitor->ReadTemperature)(row.number);
  // The zero padding matters: 5040 mV gives 5.040 V. Temperatures come in tenths and lose the last
  // digit, so 455 gives 45°C.
  return Marked(
      row.quantity == kVoltage ? Format(u"%d.%03d V", value / 1000, value % 1000) : Format(u"%d°C", value / 10),
      value < row.lowest || value > row.highest);
}

}  // namespace

EFI_STATUS ShowSensorReading(const FormsDriver& driver, const FormCallback& call) {
  const auto row = std::ranges::find(kRows, call.question, &SensorRow::question);
  if (row == std::end(kRows)) return EFI_UNSUPPORTED;
  // Once the question has matched a row, the callback must carry a value.
  const std::u16string text = call.value->u8 == kIgnore ? kShowChoice : StatusText(*row);
  // Setting a string rewrites the package of every language.
  if (std::exchange(gShown[row - kRows], text) != text) driver.SetText(row->status, text);
  return EFI_SUCCESS;
}

}  // namespace refboard
