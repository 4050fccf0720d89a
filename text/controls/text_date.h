// A date question: month, day and year behind the name of the weekday.
#pragma once

#include "text/controls/date_time_fields.h"

struct TextDate;
extern TextControlTable<TextDate> TextDateMethods;

struct TextDate : TextControlClass<TextDate, TextDateTimeFields, TextDateMethods> {
  uint32_t FieldValue(const EFI_TIME& date, size_t index) const override;
  void SetFieldValue(EFI_TIME& date, size_t index, uint32_t value) const override;
  size_t FieldDigits(size_t index) const override;
  EFI_TIME Step(EFI_TIME date, bool up) override;
};
