#include "text/controls/text_numeric.h"

#include <algorithm>

#include "engine/forms/ifr_access.h"
#include "engine/message_templates.h"
#include "engine/settings/variable_cache.h"
#include "engine/text_ui.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"

namespace {

using Number = TextNumeric::Number;

Number FromStored(const TextNumeric& numeric, uint64_t bits) {
  const Number range = Number{1} << 8 * numeric.control.Width;
  return numeric.is_signed && bits >= range / 2 ? bits - range : bits;
}

bool TextNumericIsInRange(const TextNumeric& numeric, Number value) {
  return value >= numeric.minimum && value <= numeric.maximum;
}

void TextNumericFormat(TextNumeric& numeric, Number value) {
  numeric.text = value < 0 ? Format(u"%d", static_cast<int64_t>(value))
                           : Format(numeric.base == 16 ? u"%x" : u"%u", static_cast<uint64_t>(value));
}

Number ReadValue(const TextNumeric& numeric, bool from_defaults) {
  uint64_t bits = 0;
  CacheReadValue(numeric.control.VariableId, GetIfrVarOffset(numeric.control), numeric.control.Width, &bits,
                 from_defaults);
  return FromStored(numeric, bits);
}

// A value out of range is shown as the default; nothing is stored.
void ShowStoredValue(TextNumeric& numeric) {
  Number value = ReadValue(numeric, false);
  if (!TextNumericIsInRange(numeric, value)) value = ReadValue(numeric, true);
  numeric.value = std::min(std::max(value, numeric.minimum), numeric.maximum);
  TextNumericFormat(numeric, numeric.value);
}

EFI_STATUS TextNumericInitialize(TextNumeric& numeric, const CONTROL_INFO& record) {
  if (const EFI_STATUS status = numeric.TextEdit::Initialize(record); EFI_ERROR(status)) return status;
  const IfrOp op = record.IfrOp;
  const uint8_t display =
      op.Code() == EFI_IFR_NUMERIC_OP ? op.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_DISPLAY : EFI_IFR_DISPLAY_UINT_HEX;
  numeric.base = display == EFI_IFR_DISPLAY_UINT_HEX ? 16 : 10;
  numeric.is_signed = display == EFI_IFR_DISPLAY_INT_DEC;
  numeric.mask = 0;
  numeric.control.Width = std::min<uint16_t>(GetIfrQuestionWidth(op), sizeof(uint64_t));
  numeric.minimum = FromStored(numeric, GetIfrMinimum(op));
  numeric.maximum = FromStored(numeric, GetIfrMaximum(op));
  numeric.step = GetIfrStep(op);
  ShowStoredValue(numeric);
  return EFI_SUCCESS;
}

EFI_STATUS TextNumericDraw(TextNumeric& numeric) {
  if (!numeric.editing) ShowStoredValue(numeric);
  return numeric.TextEdit::Draw();
}

bool IsDigitOfBase(const TextNumeric& numeric, char16_t character) {
  return HexDigitValue(character).value_or(numeric.base) < numeric.base;
}

// The field is too short for this to overflow.
Number TypedValue(const TextNumeric& numeric) {
  std::u16string_view text = numeric.text;
  const bool negative = text.starts_with(u'-');
  if (text.empty() || (negative && text.find(u'-', 1) != text.npos)) return numeric.minimum;
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);
  Number value = 0;
  for (; !text.empty() && IsDigitOfBase(numeric, text[0]); text.remove_prefix(1)) {
    value = value * numeric.base + *HexDigitValue(text[0]);
  }
  return negative ? -value : value;
}

void CommitValue(TextNumeric& numeric, Number value) {
  numeric.editing = false;
  numeric.value = value;
  numeric.CommitNumber(static_cast<uint64_t>(value));
}

void CommitEntry(TextNumeric& numeric) {
  const Number value = TypedValue(numeric);
  if (TextNumericIsInRange(numeric, value)) return CommitValue(numeric, value);
  ShowTemplateMessageBox(Messages::kInvalidInputRange, kBoxOk);
  numeric.UndoEdit();
  numeric.Draw();
}

EFI_STATUS TextNumericStep(TextNumeric& numeric, bool up) {
  const Number value = up ? numeric.value + numeric.step : numeric.value - numeric.step;
  if (TextNumericIsInRange(numeric, value)) CommitValue(numeric, value);
  return TextNumericDraw(numeric);
}

EFI_STATUS TextNumericProcessAction(TextNumeric& numeric, TextActionReader& reader) {
  const KEY_ACTION action = reader.MappedAction();
  if (numeric.IsReadOnly()) return EFI_UNSUPPORTED;
  if (numeric.editing && numeric.IsClickInside(reader) && action != KEY_ACTION_SELECT) return EFI_UNSUPPORTED;
  switch (action) {
    case KEY_ACTION_SELECT:
      CommitEntry(numeric);
      return EFI_SUCCESS;
    case KEY_ACTION_PLUS:
    case KEY_ACTION_MINUS:
      if (numeric.step != 0 && !numeric.editing) return TextNumericStep(numeric, action == KEY_ACTION_PLUS);
      return numeric.is_signed ? numeric.TextEdit::HandleAction(reader) : EFI_UNSUPPORTED;
    case KEY_ACTION_BACKSPACE:
      return numeric.TextEdit::HandleAction(reader);
    case KEY_ACTION_ALPHA:
    case KEY_ACTION_NUMERIC:
      return IsDigitOfBase(numeric, reader.action.key.UnicodeChar) ? numeric.TextEdit::HandleAction(reader)
                                                                   : EFI_UNSUPPORTED;
    default:
      // Any other key ends the entry, Esc too, and then does what it does on the page.
      if (numeric.editing) CommitEntry(numeric);
      return EFI_UNSUPPORTED;
  }
}

EFI_STATUS TextNumericHandleAction(TextNumeric& numeric, TextActionReader& reader) {
  if (reader.IsTick()) return numeric.RefreshOnTick();
  return reader.IsKey() || reader.IsClick() ? TextNumericProcessAction(numeric, reader) : EFI_UNSUPPORTED;
}

EFI_STATUS TextNumericGetControlHeight(TextNumeric& numeric, const TextFrameColumns* frame, size_t& height) {
  const auto prompt = numeric.Prompt();
  if (!prompt) return EFI_OUT_OF_RESOURCES;
  height = numeric.PromptRows(*prompt, *frame);
  return EFI_SUCCESS;
}

}  // namespace

TextControlTable<TextNumeric> TextNumericMethods = {
    .Initialize = TextNumericInitialize,
    .Draw = TextNumericDraw,
    .HandleAction = TextNumericHandleAction,
    .SetFocus = TextFocusableSetFocus,
    .GetControlHeight = TextNumericGetControlHeight,
};
