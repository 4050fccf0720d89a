// A time question: hour, minute and second.
#pragma once

#include "text/controls/date_time_fields.h"

struct TextTime;
extern TextControlTable<TextTime> TextTimeMethods;

struct TextTime : TextControlClass<TextTime, TextDateTimeFields, TextTimeMethods> {
  uint32_t FieldValue(const EFI_TIME& time, size_t index) const override;
  void SetFieldValue(EFI_TIME& time, size_t index, uint32_t value) const override;
  EFI_TIME Step(EFI_TIME time, bool up) override;
};
