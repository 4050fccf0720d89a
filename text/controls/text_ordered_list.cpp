#include "text/controls/text_ordered_list.h"

#include <algorithm>

#include "engine/settings/variable_cache.h"
#include "platform/base/byte_reader.h"
#include "text/screen/drawing.h"
#include "text/screen/text_metrics.h"

namespace {

size_t Capacity(const TextOrderedList& list) {
  const IfrOp op = list.control.IfrOp;
  return op.Code() == EFI_IFR_ORDERED_LIST_OP ? op.As<EFI_IFR_ORDERED_LIST>().MaxContainers : 0;
}

size_t ElementWidth(const TextOrderedList& list) {
  return std::min<size_t>(GetIfrOptionValueType(list.control).value_or(IfrValueType()).width, sizeof(uint64_t));
}

void TextOrderedListApplyStoredOrder(TextOrderedList& list) {
  const size_t width = ElementWidth(list);
  std::vector<uint8_t> stored(Capacity(list) * width);
  if (EFI_ERROR(CacheReadValue(list.control.VariableId, GetIfrVarOffset(list.control), stored.size(), stored.data())))
    return;
  ByteReader reader(stored);
  for (auto place = list.entries.begin(); place != list.entries.end() && !reader.AtEnd(); ++place) {
    const auto value = reader.Unsigned(width);
    const auto found =
        std::find_if(place, list.entries.end(), [&](const IfrOption& entry) { return entry.value == value; });
    if (found != list.entries.end()) std::iter_swap(place, found);
  }
}

EFI_STATUS TextOrderedListDraw(TextOrderedList& list) {
  if (list.popup) return list.popup->Draw();
  const Appearance appearance(list.control);
  if (!appearance.IsVisible()) return EFI_UNSUPPORTED;
  list.ReadOptions();
  TextOrderedListApplyStoredOrder(list);
  list.DrawChoicePrompt(appearance);
  const size_t room = Minus(list.width, list.ValueColumn());
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const std::u16string text = Abbreviate(list.OptionText(i), Minus(room, 2), Minus(room, 4));
    DrawString(list.ValueColumn(), list.row + i, u'[' + text + u']', list.ValueAttribute(appearance));
  }
  MarkScreenRowsDirty(list.row, list.row + Minus(list.entries.size(), 1));
  return EFI_SUCCESS;
}

void TextOrderedListMove(TextOrderedList& list, bool up) {
  if (up ? list.current == 0 : list.current + 1 >= list.entries.size()) return;
  const size_t target = up ? list.current - 1 : list.current + 1;
  std::swap(list.entries[list.current], list.entries[target]);
  list.current = target;
  list.ListEntriesInPopup();
}

// The two boot orders hold just their entries; any other list fills all its containers, and no more.
void TextOrderedListCommit(TextOrderedList& list) {
  const uint32_t variable_id = list.control.VariableId;
  const bool boot_order = variable_id == VARIABLE_ID_BOOT_ORDER || variable_id == VARIABLE_ID_LEGACY_DEV_ORDER;
  const size_t width = boot_order ? sizeof(uint16_t) : ElementWidth(list);
  std::vector<uint8_t> value;
  for (const IfrOption& entry : list.entries) {
    const ByteSpan element = BytesOf(entry.value).first(width);
    value.insert(value.end(), element.begin(), element.end());
  }
  if (!boot_order) value.resize(Capacity(list) * width);
  list.Commit(value);
}

// A press on the selected row takes hold of it; from then on each event above or below moves it by one.
KEY_ACTION FollowDrag(TextOrderedList& list, const TextActionReader& reader) {
  const TextListPopup& popup = *list.popup;
  const POINTER_EVENT& pointer = reader.action.pointer;
  const bool near = pointer.Column >= popup.column && pointer.Column < popup.column + popup.width &&
                    pointer.Row + 1 >= popup.row && pointer.Row <= popup.row + popup.height;
  if (!near || reader.MappedAction() == KEY_ACTION_SELECT) return KEY_ACTION_NONE;
  const size_t selected_row = popup.row + 1 + Minus(list.current, popup.first_visible);
  list.dragging = reader.MappedAction() == KEY_ACTION_POINTER_DOWN && (list.dragging || pointer.Row == selected_row);
  if (!list.dragging || pointer.Row == selected_row) return KEY_ACTION_NONE;
  return pointer.Row < selected_row ? KEY_ACTION_PLUS : KEY_ACTION_MINUS;
}

EFI_STATUS HandlePopupAction(TextOrderedList& list, TextActionReader& reader) {
  const EFI_STATUS status = list.popup->HandleAction(reader);
  list.current = list.popup->selected;
  // Esc keeps the new order too.
  if (list.popup_state != TextSelection::PopupState::Open) {
    list.ClosePopup();
    list.dragging = false;
    TextOrderedListCommit(list);
    return status;
  }
  const KEY_ACTION action = reader.IsClick() ? FollowDrag(list, reader) : reader.MappedAction();
  if (action != KEY_ACTION_PLUS && action != KEY_ACTION_MINUS) return status;
  TextOrderedListMove(list, action == KEY_ACTION_PLUS);
  return EFI_SUCCESS;
}

void OpenReorderPopup(TextOrderedList& list) {
  constexpr size_t kEntryMargins = 5;
  list.OpenPopup();
  if (!list.popup) return;
  for (size_t i = 0; i < list.entries.size(); ++i) {
    list.popup->width = std::max(list.popup->width, TextColumns(list.OptionText(i)) + kEntryMargins);
  }
  list.popup->Draw();
}

EFI_STATUS TextOrderedListHandleAction(TextOrderedList& list, TextActionReader& reader) {
  if (reader.IsTick()) return list.RefreshOnTick();
  if (list.IsReadOnly() || !list.focused) return EFI_UNSUPPORTED;
  if (list.popup) return HandlePopupAction(list, reader);
  if (!list.IsChosenBy(reader)) return EFI_UNSUPPORTED;
  OpenReorderPopup(list);
  return EFI_SUCCESS;
}

EFI_STATUS TextOrderedListGetControlHeight(TextOrderedList& list, const TextFrameColumns* frame, size_t& height) {
  const auto prompt = list.Prompt();
  if (!prompt) return EFI_OUT_OF_RESOURCES;
  height = std::max(list.PromptRows(*prompt, *frame), GetIfrOptionList(list.control).options.size());
  return EFI_SUCCESS;
}

}  // namespace

TextControlTable<TextOrderedList> TextOrderedListMethods = {
    .Draw = TextOrderedListDraw,
    .HandleAction = TextOrderedListHandleAction,
    .GetControlHeight = TextOrderedListGetControlHeight,
};
