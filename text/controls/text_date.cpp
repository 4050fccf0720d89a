#include "text/controls/text_date.h"

#include "engine/forms/question_value.h"
#include "engine/hii/hii_strings.h"
#include "engine/settings/save.h"
#include "platform/base/weekday.h"
#include "resources/strings.h"
#include "text/screen/text_metrics.h"

namespace {

enum Field : size_t { kMonth, kDay, kYear };

constexpr std::pair<uint32_t, uint32_t> kFieldRanges[] = {{1, 12}, {1, 31}, {0, 9999}};
constexpr uint8_t kDaysInEveryMonth = 28;

EFI_STATUS TextDateDraw(TextDate& question) {
  const EFI_TIME date = question.ReadTime();
  const std::u16string weekday = HiiGetStringByLang(kOwnHiiHandle, Str::Sunday + GetDayOfWeek(date)).value_or(u" ");
  const size_t skipped = TextColumns(weekday);
  return question.DrawFields(date, u'[' + weekday + u" XX/XX/XXXX]", {skipped + 2, skipped + 5, skipped + 8});
}

bool Store(const TextDate& question, const EFI_TIME& date) {
  if (EFI_ERROR(SetDateTimeValue(question.control, date))) return false;
  NoteUserChange(question.control);
  return true;
}

// Going up, a day that the month lacks becomes its first; going down, its last.
bool TextDateIncrement(const TextDate& question, EFI_TIME& date) {
  if (Store(question, date)) return true;
  date.Day = 1;
  return Store(question, date);
}

bool TextDateDecrement(const TextDate& question, EFI_TIME& date) {
  for (; !Store(question, date); --date.Day) {
    if (date.Day <= kDaysInEveryMonth) return false;
  }
  return true;
}

}  // namespace

TextControlTable<TextDate> TextDateMethods = {.Draw = TextDateDraw};

uint32_t TextDate::FieldValue(const EFI_TIME& date, size_t index) const {
  return index == kMonth ? date.Month : index == kDay ? date.Day : date.Year;
}

void TextDate::SetFieldValue(EFI_TIME& date, size_t index, uint32_t value) const {
  if (index == kMonth) date.Month = value;
  if (index == kDay) date.Day = value;
  if (index == kYear) date.Year = value;
}

size_t TextDate::FieldDigits(size_t index) const { return index == kYear ? kYearDigits : kFieldDigits; }

EFI_TIME TextDate::Step(EFI_TIME date, bool up) {
  EFI_TIME stepped = date;
  const auto [first, last] = kFieldRanges[field];
  SetFieldValue(stepped, field, StepAround(FieldValue(date, field), first, last, up));
  // A year that the clock cannot hold is refused with any day, and the date stays as it was.
  return (up ? TextDateIncrement(*this, stepped) : TextDateDecrement(*this, stepped)) ? stepped : date;
}
