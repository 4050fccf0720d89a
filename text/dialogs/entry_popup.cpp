#include "text/dialogs/entry_popup.h"

#include "engine/forms/ifr_access.h"
#include "engine/hii/hii_strings.h"
#include "engine/hooks.h"
#include "text/objects/action_reader.h"
#include "text/screen/console.h"
#include "text/screen/drawing.h"
#include "text/screen/text_metrics.h"

namespace {

constexpr size_t kScreenMargins = 10;
constexpr size_t kTextMargins = 4;

size_t EntryRows(const TextEntryPopup& popup) { return popup.text.Capacity() / std::max<size_t>(popup.width, 1) + 1; }

EFI_STATUS TextEntryPopupInitialize(TextEntryPopup& popup, const CONTROL_INFO& record) {
  if (const EFI_STATUS status = popup.TextPopup::Initialize(record); EFI_ERROR(status)) return status;
  popup.UsePopupColors();
  popup.framed = true;
  popup.title = HiiGetStringByLang(record.Handle, GetIfrPromptToken(record.IfrOp));
  const size_t max_length = GetIfrMaximum(record.IfrOp);
  popup.text = SecretText(max_length, popup.text.View());
  popup.backup = SecretText(max_length);
  if (!popup.text || !popup.backup) return EFI_OUT_OF_RESOURCES;
  popup.beneath.reset(SaveTextScreen());

  const size_t wanted = std::max(TextColumns(popup.title.value_or(u"")), max_length) + kTextMargins;
  popup.width = std::clamp<size_t>(Minus(gScreenColumns, kScreenMargins), 1, wanted);
  const size_t title_rows = (wanted + popup.width - 1) / popup.width;
  return popup.SetDimensions(popup.width, title_rows + EntryRows(popup) + 1);
}

EFI_STATUS TextEntryPopupDraw(TextEntryPopup& popup) {
  if (const EFI_STATUS status = popup.TextPopup::Draw(); EFI_ERROR(status)) return status;
  const size_t columns = Minus(popup.width, 2);
  const size_t first_row = Minus(popup.height, EntryRows(popup) + 1);
  const std::vector<std::u16string> lines = popup.VisibleLines(columns);
  popup.lines_shown = std::min(lines.size(), popup.height - first_row);
  for (size_t i = 0; i < popup.lines_shown; ++i) {
    DrawString(popup.column + 1, popup.row + first_row + i, lines[i], popup.Attribute());
  }

  const size_t last_width = popup.lines_shown ? TextColumns(lines[popup.lines_shown - 1]) : 0;
  const bool same_row = last_width > 0 && last_width <= columns;
  popup.cursor_column = popup.column + 1 + (same_row ? last_width : 0);
  popup.cursor_row = popup.row + first_row + popup.lines_shown - same_row;
  return EFI_SUCCESS;
}

// The cells just outside the frame's right and bottom count as part of the popup.
KEY_ACTION ActionFor(const TextEntryPopup& popup, const TextActionReader& reader) {
  const KEY_ACTION action = reader.MappedAction();
  if (!reader.IsClick() || (action != KEY_ACTION_SELECT && action != KEY_ACTION_POINTER_CLICK)) return action;
  const POINTER_EVENT& click = reader.action.pointer;
  const bool inside = click.Row >= popup.row && click.Row <= popup.row + popup.height && click.Column >= popup.column &&
                      click.Column <= popup.column + popup.width;
  return inside ? action : KEY_ACTION_ESCAPE;
}

void ChangeCharacter(TextEntryPopup& popup, size_t position, char16_t character) {
  if (!std::exchange(popup.editing, true)) popup.backup.Assign(popup.text.View());
  popup.text.Padded()[position] = character;
  popup.Draw();
}

bool IsModifierOnly(const KEY_RECORD& key) {
  const bool lock = key.EfiKey == kEfiKeyCapsLock || key.EfiKey == kEfiKeyNumLock || key.EfiKey == kEfiKeyScrollLock;
  return lock || (!key.ScanCode && !key.UnicodeChar);
}

void Type(TextEntryPopup& popup, const KEY_RECORD& key) {
  const size_t length = popup.text.View().size();
  const bool allowed = key.UnicodeChar >= u' ' && (!popup.mask || key.UnicodeChar <= u'~');
  if (allowed && length < popup.text.Capacity()) return ChangeCharacter(popup, length, key.UnicodeChar);
  if (!IsModifierOnly(key)) CallHook(HOOK_UNHANDLED_KEY);
}

void ReportText(TextEntryPopup& popup) {
  popup.Report({.kind = TextReport::Kind::Value,
                .variable_id = popup.control.VariableId,
                .offset = GetIfrVarOffset(popup.control),
                .width = GetIfrQuestionWidth(popup.control.IfrOp),
                .value = popup.text.Padded().data()});
}

EFI_STATUS TextEntryPopupHandleAction(TextEntryPopup& popup, TextActionReader& reader) {
  if (!reader.IsKey() && !reader.IsClick()) return EFI_UNSUPPORTED;
  switch (ActionFor(popup, reader)) {
    case KEY_ACTION_SELECT:
      ReportText(popup);
      popup.editing = false;
      break;
    case KEY_ACTION_ESCAPE:
      if (std::exchange(popup.editing, false)) popup.text.Assign(popup.backup.View());
      popup.ReportCancel();
      break;
    case KEY_ACTION_BACKSPACE:
      if (!popup.text.View().empty()) ChangeCharacter(popup, popup.text.View().size() - 1, 0);
      return EFI_SUCCESS;
    case KEY_ACTION_LEFT:
    case KEY_ACTION_RIGHT:
    case KEY_ACTION_UP:
    case KEY_ACTION_DOWN:
    case KEY_ACTION_TAB:
      break;
    default:
      if (reader.IsKey()) Type(popup, reader.action.key);
      return EFI_SUCCESS;
  }
  popup.Draw();
  return EFI_SUCCESS;
}

void PasswordEntryCallback(void* accepted, TextObject&, const TextReport* report) {
  *static_cast<std::optional<bool>*>(accepted) = report != nullptr;
}

}  // namespace

TextControlTable<TextEntryPopup> TextEntryPopupMethods = {
    .Initialize = TextEntryPopupInitialize,
    .Draw = TextEntryPopupDraw,
    .HandleAction = TextEntryPopupHandleAction,
    .SetFocus = TextPopupSetFocus,
};

// A masked text is never copied.
std::vector<std::u16string> TextEntryPopup::VisibleLines(size_t columns) const {
  if (mask && !text.View().empty()) return {std::u16string(text.View().size(), mask)};
  return StrWordWrap(text.View(), columns);
}

void TextEntryPopupSetText(TextEntryPopup& popup, std::u16string_view text) {
  if (!popup.control.IfrOp) popup.text = SecretText(text.size());
  popup.text.Assign(text);
}

void TextEntryPopupSetPasswordMode(TextEntryPopup& popup, bool masked) { popup.mask = masked ? u'*' : 0; }

bool RunTextEntryPopup(TextEntryPopup& popup) {
  const ScopedCursor cursor;
  std::optional<bool> accepted;
  popup.SetCallback(&accepted, PasswordEntryCallback);
  for (DialogReader reader; !accepted;) {
    popup.Draw();
    FlushScreenLines();
    ShowCursorAt(popup.cursor_column, popup.cursor_row, popup.Attribute());
    if (reader->NextAction()) popup.HandleAction(*reader);
  }
  popup.SetCallback(nullptr, nullptr);
  return *accepted;
}
