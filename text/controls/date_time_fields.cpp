#include "text/controls/date_time_fields.h"

#include "engine/forms/callbacks.h"
#include "engine/forms/ifr_op.h"
#include "engine/forms/question_value.h"
#include "engine/settings/save.h"
#include "engine/text_strings.h"
#include "platform/base/format.h"
#include "text/screen/drawing.h"

EFI_STATUS TextDateTimeFields::SetFocus(bool focus) {
  // The frame renews the focus at every draw; only a change of focus goes back to the first field.
  const bool changed = focus != focused;
  const EFI_STATUS status = TextFocusableSetFocus(*this, focus);
  if (changed && !EFI_ERROR(status)) field = 0;
  return status;
}

EFI_STATUS TextDateTimeFields::GetControlHeight(const TextFrameColumns* frame, size_t& rows) {
  rows = PromptRows(Prompt().value_or(u""), *frame);
  return EFI_SUCCESS;
}

EFI_STATUS TextDateTimeFields::HandleAction(TextActionReader& reader) {
  return Dispatch(reader, OwnAction(reader), Digits::AreCommitted);
}

EFI_STATUS TextDateTimeFields::Dispatch(const TextActionReader& reader, KEY_ACTION action, Digits digits) {
  if (reader.IsTick()) return RefreshOnTick();
  if (!focused || IsReadOnly() || !(reader.IsKey() || reader.IsClick())) return EFI_UNSUPPORTED;
  return ProcessAction(action, reader.action.key.UnicodeChar, digits);
}

EFI_STATUS TextDateTimeFields::ProcessAction(KEY_ACTION action, char16_t character, Digits digits) {
  if (action == KEY_ACTION_ESCAPE) return std::exchange(editing, false) ? EFI_SUCCESS : EFI_UNSUPPORTED;
  if (action == KEY_ACTION_NUMERIC) {
    TypeDigit(character);
    return Draw();
  }
  if (editing && digits == Digits::AreCommitted) CommitField();
  switch (action) {
    case KEY_ACTION_SELECT:
    case KEY_ACTION_TAB:
    case KEY_ACTION_SHIFT_TAB:
      field = StepAround(field, 0, kFields - 1, action != KEY_ACTION_SHIFT_TAB);
      return EFI_SUCCESS;
    case KEY_ACTION_PLUS:
    case KEY_ACTION_MINUS:
      // The step is stored at once; the question's driver hears of it with the next commit.
      typed = FieldText(Step(ReadTime(), action == KEY_ACTION_PLUS), field);
      editing = true;
      return EFI_SUCCESS;
    default:
      return EFI_UNSUPPORTED;
  }
}

// Digits enter on the right and push the oldest one out.
void TextDateTimeFields::TypeDigit(char16_t digit) {
  if (!std::exchange(editing, true)) {
    typed = FieldText(ReadTime(), field);
    if (typed.size() == 2 && typed[0] == u'0') typed.erase(0, 1);
  }
  if (typed.size() > 1) typed.erase(0, 1);
  typed += digit;
}

void TextDateTimeFields::CommitField() {
  EFI_TIME time = ReadTime();
  SetFieldValue(time, field, StrToNumber(typed, 10));
  editing = false;
  SaveControlValueSnapshot(&control);
  if (!EFI_ERROR(SetDateTimeValue(control, time))) NoteUserChange(control);
  const uint8_t storage = IfrOp(control.IfrOp).As<EFI_IFR_DATE_TIME>().Flags & EFI_QF_DATE_TIME_STORAGE;
  if (control.Has(kControlInteractive) && storage == EFI_QF_STORAGE_NORMAL) {
    CallFormCallback(control, control.QuestionId, CALLBACK_ACTION_CHANGING);
  }
}

EFI_TIME TextDateTimeFields::ReadTime() const {
  EFI_TIME time{};
  GetDateTimeValue(control, time);
  return time;
}

std::u16string TextDateTimeFields::FieldText(const EFI_TIME& time, size_t index) const {
  const uint32_t value = FieldValue(time, index);
  return FieldDigits(index) == kFieldDigits ? FormatTwoDigits(value) : Format(u"%04d", value);
}

EFI_STATUS TextDateTimeFields::DrawFields(const EFI_TIME& time, std::u16string_view outline,
                                          const std::array<size_t, kFields>& offsets) {
  const Appearance appearance(control);
  if (!appearance.IsVisible()) return EFI_UNSUPPORTED;
  DrawPrompt(Prompt().value_or(u" "), background | appearance.Ink(PromptInk()));
  const uint8_t plain = background | appearance.Ink(foreground);
  DrawString(ValueColumn(), row, outline, plain);
  for (size_t i = 0; i < kFields; ++i) {
    DrawString(ValueColumn() + offsets[i], row, i == field && editing ? typed : FieldText(time, i),
               i == field && focused ? FocusedAttribute() : plain);
  }
  return appearance.DrawResult();
}
