#include "gui/controls/time_editor.h"

namespace {

enum TimeField : size_t { kHour, kMinute, kSecond };

constexpr Colour kInitialTextColour = 0xFF404040;

}  // namespace

CTimeEditor::CTimeEditor(CView* parent) : CDateTimeEditor(parent, kInitialTextColour) {}

void CTimeEditor::WriteNumbers(const Numbers& numbers, EFI_TIME& time) const {
  time.Hour = static_cast<uint8_t>(numbers[kHour]);
  time.Minute = static_cast<uint8_t>(numbers[kMinute]);
  time.Second = static_cast<uint8_t>(numbers[kSecond]);
}

CTimeEditor::FieldFormat CTimeEditor::GetFormat(size_t field, const Numbers&) const {
  return {0, field == kHour ? 23u : 59u, field == kSecond ? u"%02d" : u" %02d "};
}
