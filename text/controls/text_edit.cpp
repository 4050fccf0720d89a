#include "text/controls/text_edit.h"

#include <algorithm>

#include "engine/forms/ifr_access.h"
#include "engine/settings/variable_cache.h"
#include "platform/base/strings.h"
#include "text/screen/drawing.h"
#include "text/screen/screen_buffer.h"
#include "text/screen/text_metrics.h"

namespace {

// Room for any number of that many bytes, in decimal and with a sign.
size_t CharactersForWidth(size_t width) { return width < 2 ? 4 : width * 3; }

EFI_STATUS TextEditInitialize(TextEdit& edit, const CONTROL_INFO& record) {
  if (const EFI_STATUS status = edit.TextPageControl::Initialize(record); EFI_ERROR(status)) return status;
  std::vector<uint8_t> stored(GetIfrQuestionWidth(record.IfrOp));
  if (edit.max_characters == 0) edit.max_characters = CharactersForWidth(stored.size());
  edit.mask = IfrOp(record.IfrOp).Code() == EFI_IFR_PASSWORD_OP ? u'*' : 0;
  CacheReadValue(record.VariableId, GetIfrVarOffset(record), stored.size(), stored.data());
  edit.text = Ucs2FieldText(stored);
  return EFI_SUCCESS;
}

uint8_t FieldAttribute(const TextEdit& edit, const Appearance& appearance) {
  const TextColors& colors = edit.colors;
  if (!edit.focused) return edit.background | appearance.Ink(edit.foreground);
  return colors.FocusedEditBackground |
         appearance.Ink(edit.editing ? colors.FocusedEditForeground : colors.FocusedForeground);
}

EFI_STATUS TextEditDraw(TextEdit& edit) {
  const Appearance appearance(edit.control);
  if (!appearance.IsVisible()) return EFI_UNSUPPORTED;
  edit.DrawPrompt(edit.Prompt().value_or(u" "), edit.background | appearance.Ink(edit.PromptInk()));
  const size_t field_width = std::min(edit.max_characters, Minus(edit.width, edit.label_column + 2));
  const uint8_t attribute = FieldAttribute(edit, appearance);
  DrawString(edit.ValueColumn(), edit.row, std::u16string(field_width, u' '), attribute);
  const std::u16string shown =
      edit.mask ? std::u16string(std::min(TextColumns(edit.text), field_width), edit.mask) : edit.text;
  DrawString(edit.ValueColumn(), edit.row, shown, attribute);
  FlushScreenLines();
  return appearance.DrawResult();
}

void BeginEdit(TextEdit& edit) {
  if (!std::exchange(edit.editing, true)) edit.backup = edit.text;
}

// The first character replaces the whole text.
bool TypeCharacter(TextEdit& edit, const KEY_RECORD& key) {
  if (key.ScanCode != SCAN_NULL || edit.control.Type != ControlType::Numeric) return false;
  if (edit.editing && edit.text.size() >= edit.max_characters) return false;
  if (!edit.editing) {
    BeginEdit(edit);
    edit.text.clear();
  }
  edit.text += key.UnicodeChar;
  return true;
}

void ReportText(TextEdit& edit) {
  const size_t width = GetIfrQuestionWidth(edit.control.IfrOp);
  std::u16string padded = edit.text;
  padded.resize(width);
  edit.ReportValue(ElementBytes(padded).first(width));
  edit.editing = false;
}

EFI_STATUS TextEditHandleAction(TextEdit& edit, TextActionReader& reader) {
  if (!reader.IsKey()) return EFI_UNSUPPORTED;
  switch (reader.MappedAction()) {
    case KEY_ACTION_LEFT:
    case KEY_ACTION_RIGHT:
      return edit.editing ? EFI_SUCCESS : EFI_UNSUPPORTED;
    case KEY_ACTION_UP:
    case KEY_ACTION_DOWN:
    case KEY_ACTION_ESCAPE:
      if (!edit.editing) return EFI_UNSUPPORTED;
      edit.UndoEdit();
      break;
    case KEY_ACTION_SELECT:
      ReportText(edit);
      break;
    case KEY_ACTION_BACKSPACE:
      if (edit.text.empty()) return EFI_UNSUPPORTED;
      BeginEdit(edit);
      edit.text.pop_back();
      break;
    default:
      if (!TypeCharacter(edit, reader.action.key)) return EFI_UNSUPPORTED;
  }
  return TextEditDraw(edit);
}

EFI_STATUS TextEditSetFocus(TextEdit& edit, bool focused) {
  if (!focused) edit.editing = false;
  return TextFocusableSetFocus(edit, focused);
}

}  // namespace

TextControlTable<TextEdit> TextEditMethods = {
    .Initialize = TextEditInitialize,
    .Draw = TextEditDraw,
    .HandleAction = TextEditHandleAction,
    .SetFocus = TextEditSetFocus,
};

void TextEdit::UndoEdit() {
  text = backup;
  editing = false;
}
