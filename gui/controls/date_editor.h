// Edits a date as day, month and year. Changing the month leaves the day alone: the owner checks the result.
#pragma once

#include "gui/controls/date_time_editor.h"

class CDateEditor final : public CDateTimeEditor {
 public:
  explicit CDateEditor(CView* parent) : CDateTimeEditor(parent, kOpaqueWhite) {}

 private:
  Numbers ReadNumbers(const EFI_TIME& time) const override { return {time.Day, time.Month, time.Year}; }
  void WriteNumbers(const Numbers& numbers, EFI_TIME& time) const override;
  FieldFormat GetFormat(size_t field, const Numbers& numbers) const override;
};
