#include "text/dialogs/list_popup.h"

#include <algorithm>

#include "engine/forms/ifr_access.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/string_columns.h"
#include "text/objects/action_reader.h"
#include "text/screen/drawing.h"
#include "text/screen/text_metrics.h"

namespace {

// Columns and rows of the screen that the entries, the title and the popup leave free.
constexpr size_t kColumnsBesideEntries = 6;
constexpr size_t kColumnsBesideTitle = 9;
constexpr size_t kRowsAroundPopup = 10;

constexpr size_t kEntryMargins = 4;
constexpr size_t kTitleMargins = 7;
constexpr size_t kFrameRows = 2;

size_t VisibleRows(const TextListPopup& popup) { return Minus(popup.height, kFrameRows); }
bool HasScrollBar(const TextListPopup& popup) { return popup.shown_count > VisibleRows(popup); }

void FitEntries(TextListPopup& popup) {
  const auto is_shown = [](const PopupMenuItem& item) { return !item.IsHidden(); };
  popup.shown_count = std::count_if(popup.items.begin(), popup.items.end(), is_shown);
  popup.height = popup.shown_count + kFrameRows;
  popup.width = 0;
  for (size_t i = 0; i < popup.shown_count; ++i) {
    popup.width = std::max(popup.width, GetStringColumns(popup.package, popup.items[i].Text));
  }
  popup.width = std::min(popup.width, Minus(gScreenColumns, kColumnsBesideEntries));
}

void TextListPopupLoadTitle(TextListPopup& popup, EFI_STRING_ID id) {
  const auto title = HiiGetStringByLang(popup.control.Handle, id);
  if (!title) return;
  popup.title = CutToWidth(*title, Minus(gScreenColumns, kColumnsBesideTitle));
  popup.width = std::max(popup.width, TextColumns(*popup.title) + kTitleMargins);
}

void LoadHelp(TextListPopup& popup, EFI_STRING_ID id) {
  popup.message = HiiGetStringByLang(popup.control.Handle, id);
  if (!popup.message) return;
  for (std::u16string_view line : MeasureTextLines(*popup.message)) {
    popup.width = std::max(popup.width, TextColumns(line) + kEntryMargins);
  }
}

void TextListPopupFinishLayout(TextListPopup& popup) {
  popup.selected = popup.first_visible = 0;
  popup.height = std::min(popup.height, std::max(Minus(gScreenRows, kRowsAroundPopup), kFrameRows + 1));
  popup.width += kEntryMargins + HasScrollBar(popup);
  popup.UsePopupColors();
  popup.framed = true;
  if (!popup.beneath) popup.beneath.reset(SaveTextScreen());
}

EFI_STATUS TextListPopupInitialize(TextListPopup& popup, const CONTROL_INFO& record) {
  if (const EFI_STATUS status = popup.TextPopup::Initialize(record); EFI_ERROR(status)) return status;
  popup.control.Help = GetIfrHelpToken(record.IfrOp);
  const IfrOptionList list = GetIfrOptionList(record);
  popup.package = list.handle;
  popup.items.clear();
  for (const IfrOption& option : list.options) popup.items.push_back({.Text = option.text});
  FitEntries(popup);
  TextListPopupLoadTitle(popup, GetIfrPromptToken(record.IfrOp));
  TextListPopupFinishLayout(popup);
  return EFI_SUCCESS;
}

// A step past the window's end scrolls by one; a jump puts the selection on top where enough entries follow it.
void KeepSelectionVisible(TextListPopup& popup) {
  const size_t rows = VisibleRows(popup);
  const size_t end = popup.first_visible + rows;
  if (popup.selected >= popup.first_visible && popup.selected < end) return;
  const bool on_top =
      popup.selected < popup.first_visible || (popup.selected > end && popup.selected + rows <= popup.shown_count);
  popup.first_visible = on_top ? popup.selected : Minus(popup.selected + 1, rows);
}

void DrawScrollBar(const TextListPopup& popup) {
  const size_t rows = VisibleRows(popup);
  const size_t thumb_first = 1 + popup.first_visible * rows / popup.shown_count;
  const size_t thumb_end = 1 + (popup.first_visible + rows - 1) * rows / popup.shown_count;
  for (size_t i = 0; i < rows; ++i) {
    const char16_t track = i >= thumb_first && i < thumb_end ? kFullBlock : kLightShade;
    const char16_t glyph = i == 0 ? kUpTriangle : i == rows - 1 ? kDownTriangle : track;
    DrawGlyph(popup.column + popup.width - 2, popup.row + 1 + i, glyph, popup.Attribute());
  }
}

void DrawEntry(const TextListPopup& popup, size_t index, size_t row) {
  const PopupMenuItem& item = popup.items[index];
  if (popup.IsMenu() && item.Text == PopupMenuItem::kSeparator) {
    if (!popup.framed) return;
    if (!HasScrollBar(popup)) return DrawSeparator(popup.column, row, popup.width);
    return DrawString(popup.column, row, u'├' + std::u16string(Minus(popup.width, 3), kHorizontalLine), kKeepAttribute);
  }
  uint8_t attribute = index == popup.selected ? kWhiteOnBlack : popup.Attribute();
  if (item.State == PopupItemState::Greyed) attribute = popup.background | EFI_LIGHTGRAY;
  const size_t room = Minus(popup.width, kEntryMargins + HasScrollBar(popup));
  DrawString(popup.column + 2, row, CutToWidth(HiiText(popup.package, item.Text), room), attribute);
}

EFI_STATUS TextListPopupDraw(TextListPopup& popup) {
  if (const EFI_STATUS status = popup.TextPopup::Draw(); EFI_ERROR(status)) return status;
  if (HasScrollBar(popup)) {
    KeepSelectionVisible(popup);
    DrawScrollBar(popup);
  }
  const size_t end = std::min(popup.first_visible + VisibleRows(popup), popup.shown_count);
  for (size_t i = popup.first_visible; i < end; ++i) DrawEntry(popup, i, popup.row + 1 + i - popup.first_visible);
  return EFI_SUCCESS;
}

void ReportEntry(TextListPopup& popup, size_t index) {
  popup.Report({TextReport::Kind::Choice, static_cast<uint16_t>(index)});
}

// Of the entries that share a key, the first at or after the selection wins.
void ChooseByHotKey(TextListPopup& popup, const KEY_RECORD& key) {
  for (size_t step = 0; step < popup.items.size(); ++step) {
    const size_t index = (popup.selected + step) % popup.items.size();
    const PopupMenuItem& item = popup.items[index];
    if (item.State == PopupItemState::Greyed || item.State == PopupItemState::HiddenAbort || !IsHotKeyOf(item, key))
      continue;
    if (!item.IsHidden()) popup.selected = index;
    return ReportEntry(popup, index);
  }
}

EFI_STATUS TextListPopupHandleAction(TextListPopup& popup, TextActionReader& reader) {
  if (reader.IsTick() || reader.IsClick()) return EFI_UNSUPPORTED;
  const KEY_ACTION action = reader.MappedAction();
  const size_t page = Minus(VisibleRows(popup), 1);
  if (action == KEY_ACTION_UP) {
    popup.SelectFrom(popup.selected + Minus(popup.shown_count, 1), false);
  } else if (action == KEY_ACTION_DOWN) {
    popup.SelectFrom(popup.selected + 1, true);
  } else if (action == KEY_ACTION_SELECT) {
    if (popup.IsSelectable(popup.selected)) ReportEntry(popup, popup.selected);
  } else if (action == KEY_ACTION_ESCAPE) {
    popup.ReportCancel();
  } else if (popup.IsMenu()) {
    if (reader.IsKey()) ChooseByHotKey(popup, reader.action.key);
  } else if (action == KEY_ACTION_PAGE_UP) {
    popup.selected = Minus(popup.selected, page);
  } else if (action == KEY_ACTION_PAGE_DOWN) {
    popup.selected = std::min(popup.selected + page, Minus(popup.shown_count, 1));
  }
  return EFI_SUCCESS;
}

}  // namespace

TextControlTable<TextListPopup> TextListPopupMethods = {
    .Initialize = TextListPopupInitialize,
    .Draw = TextListPopupDraw,
    .HandleAction = TextListPopupHandleAction,
    .SetFocus = TextPopupSetFocus,
};

bool TextListPopup::IsSelectable(size_t index) const {
  if (index >= shown_count) return false;
  return !IsMenu() || (items[index].State != PopupItemState::Greyed && items[index].Text != PopupMenuItem::kSeparator);
}

bool TextListPopup::SelectFrom(size_t index, bool downwards) {
  for (size_t tried = 0; tried < shown_count; ++tried, index += downwards ? 1 : shown_count - 1) {
    if (!IsSelectable(index % shown_count)) continue;
    selected = index % shown_count;
    return true;
  }
  return false;
}

bool IsHotKeyOf(const PopupMenuItem& item, const KEY_RECORD& key) {
  return item.HotKey != DialogKey() &&
         KeyMatches(key, item.HotKey.ScanCode, item.HotKey.UnicodeChar, item.HotKey.ShiftState);
}

void TextListPopupSetItems(TextListPopup& popup, PopupMenuDescriptor menu) {
  popup.titled_layout = true;
  popup.control = MakeControlRecord(menu.package, nullptr);
  popup.package = menu.package;
  popup.items = std::move(menu.items);
  FitEntries(popup);
  if (menu.title) TextListPopupLoadTitle(popup, menu.title);
  if (menu.help) LoadHelp(popup, menu.help);
  TextListPopupFinishLayout(popup);
}
