#include "gui/controls/date_editor.h"

#include "platform/base/calendar.h"

namespace {

enum DateField : size_t { kDay, kMonth, kYear };

constexpr uint32_t kFirstYear = 1990;
constexpr uint32_t kLastYear = 2100;

}  // namespace

void CDateEditor::WriteNumbers(const Numbers& numbers, EFI_TIME& time) const {
  time.Day = static_cast<uint8_t>(numbers[kDay]);
  time.Month = static_cast<uint8_t>(numbers[kMonth]);
  time.Year = static_cast<uint16_t>(numbers[kYear]);
}

CDateEditor::FieldFormat CDateEditor::GetFormat(size_t field, const Numbers& numbers) const {
  if (field == kDay) return {1, DaysInMonth(numbers[kYear], numbers[kMonth]), u" %02d "};
  if (field == kMonth) return {1, 12, u" %02d "};
  return {kFirstYear, kLastYear, u"%04d"};
}
