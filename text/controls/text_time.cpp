#include "text/controls/text_time.h"

#include "engine/forms/question_value.h"
#include "engine/settings/save.h"

namespace {

constexpr uint8_t EFI_TIME::*kFieldMembers[] = {&EFI_TIME::Hour, &EFI_TIME::Minute, &EFI_TIME::Second};
constexpr uint32_t kFieldLimits[] = {23, 59, 59};

EFI_STATUS TextTimeDraw(TextTime& question) {
  return question.DrawFields(question.ReadTime(), u"[  :  :  ]", {1, 4, 7});
}

}  // namespace

TextControlTable<TextTime> TextTimeMethods = {.Draw = TextTimeDraw};

uint32_t TextTime::FieldValue(const EFI_TIME& time, size_t index) const { return time.*kFieldMembers[index]; }

void TextTime::SetFieldValue(EFI_TIME& time, size_t index, uint32_t value) const { time.*kFieldMembers[index] = value; }

EFI_TIME TextTime::Step(EFI_TIME time, bool up) {
  SetFieldValue(time, field, StepAround(FieldValue(time, field), 0, kFieldLimits[field], up));
  if (!EFI_ERROR(SetDateTimeValue(control, time))) NoteUserChange(control);
  return time;
}
