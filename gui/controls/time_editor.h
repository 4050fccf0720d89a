// Edits a time as hour, minute and second, also when the line shows no seconds.
#pragma once

#include "gui/controls/date_time_editor.h"

class CTimeEditor final : public CDateTimeEditor {
 public:
  explicit CTimeEditor(CView* parent);

 private:
  Numbers ReadNumbers(const EFI_TIME& time) const override { return {time.Hour, time.Minute, time.Second}; }
  void WriteNumbers(const Numbers& numbers, EFI_TIME& time) const override;
  FieldFormat GetFormat(size_t field, const Numbers& numbers) const override;
};
