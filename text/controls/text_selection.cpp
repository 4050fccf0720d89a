#include "text/controls/text_selection.h"

#include <algorithm>

#include "engine/boot/boot_options.h"
#include "engine/boot/legacy_order.h"
#include "engine/hii/hii_strings.h"
#include "engine/settings/variable_cache.h"
#include "text/screen/drawing.h"
#include "text/screen/text_metrics.h"

namespace {

constexpr size_t kColumnsBesidePopup = 5;

bool IsOptionOrder(uint32_t variable_id) {
  return variable_id == VARIABLE_ID_BOOT_ORDER || variable_id == VARIABLE_ID_DRIVER_ORDER;
}

size_t ValueWidth(const TextSelection& selection) {
  return std::min<size_t>(GetIfrQuestionWidth(selection.control.IfrOp), sizeof(uint64_t));
}

// Makes the option with the current or the default value current. False when there is none, and the first one is.
bool TextSelectionFindCurrent(TextSelection& selection, bool from_defaults = false) {
  const CONTROL_INFO& control = selection.control;
  uint64_t value = 0;
  selection.current = 0;
  if (EFI_ERROR(
          CacheReadValue(control.VariableId, GetIfrVarOffset(control), ValueWidth(selection), &value, from_defaults)))
    return false;
  for (size_t i = 0; i < selection.entries.size(); ++i) {
    if (selection.entries[i].value != value) continue;
    selection.current = i;
    return true;
  }
  return false;
}

bool StoreCurrent(const TextSelection& selection) {
  return !EFI_ERROR(CacheWriteValue(selection.control.VariableId, GetIfrVarOffset(selection.control),
                                    ValueWidth(selection), &selection.entries[selection.current].value));
}

// A value that no option has gives way to the default, or else to the smallest option.
void TextSelectionSyncCurrent(TextSelection& selection) {
  if (TextSelectionFindCurrent(selection) || selection.entries.empty()) return;
  if (IsOptionOrder(selection.control.VariableId)) return;
  if (selection.control.Width && TextSelectionFindCurrent(selection, true) && StoreCurrent(selection)) return;
  const auto by_value = [](const IfrOption& a, const IfrOption& b) { return a.value < b.value; };
  selection.current =
      std::min_element(selection.entries.begin(), selection.entries.end(), by_value) - selection.entries.begin();
  StoreCurrent(selection);
}

std::u16string BracketedValue(const TextSelection& selection) {
  return u'[' + selection.OptionText(selection.current) + u']';
}

void DrawValue(const TextSelection& selection, const Appearance& appearance) {
  const size_t left = selection.ValueColumn();
  const uint8_t attribute = selection.ValueAttribute(appearance);
  std::u16string value = BracketedValue(selection);
  if (selection.height > 1) {
    selection.DrawText(left, Minus(selection.width, selection.label_column), value, attribute);
  } else {
    const size_t room = Minus(selection.column + selection.width, selection.label_column + 4);
    value = u'[' + Ellipsize(selection.OptionText(selection.current), room) + u']';
    DrawString(left, selection.row, value, attribute);
  }
  // What a longer choice left behind.
  const size_t end = left + TextColumns(value);
  DrawString(end, selection.row, std::u16string(Minus(selection.width, end), u' '),
             selection.colors.Background | appearance.Ink(selection.colors.ItemForeground));
  MarkScreenRowsDirty(selection.row, selection.row + selection.height);
}

EFI_STATUS TextSelectionInitialize(TextSelection& selection, const CONTROL_INFO& record) {
  const EFI_STATUS status = selection.TextPageControl::Initialize(record);
  if (!EFI_ERROR(status)) selection.ReadOptions();
  return status;
}

EFI_STATUS TextSelectionDraw(TextSelection& selection) {
  if (selection.popup) return selection.popup->Draw();
  const Appearance appearance(selection.control);
  if (!appearance.IsVisible()) return EFI_UNSUPPORTED;
  selection.ReadOptions();
  TextSelectionSyncCurrent(selection);
  selection.DrawChoicePrompt(appearance);
  DrawValue(selection, appearance);
  return appearance.DrawResult();
}

void TextSelectionCommit(TextSelection& selection, size_t index) {
  selection.current = index;
  selection.CommitNumber(selection.entries[index].value);
}

// The entry next to the control's own slot; a disabled slot stays as it is, and nothing moves down into one.
std::optional<uint16_t> AdjacentOptionInOrder(const CONTROL_INFO& control, bool up) {
  const bool boot = control.VariableId == VARIABLE_ID_BOOT_ORDER;
  const uint16_t marker = boot ? gBootOrderMarker : gDriverOrderMarker;
  const Buffer copy = CacheCopyVariable(control.VariableId);
  const auto order = copy.AsArray<uint16_t>();
  const size_t count = std::min(order.size(), (boot ? gBootOptions : gDriverOptions).size());
  const size_t slot = GetIfrVarOffset(control) / sizeof(uint16_t);
  if (slot >= order.size()) return std::nullopt;
  if (order[slot] == marker) return marker;
  if (up) return order[Minus(slot, 1)];
  return slot + 1 < count && order[slot + 1] != marker ? order[slot + 1] : order[slot];
}

// Choosing the neighbour for this slot makes the cache exchange the two.
void TextSelectionMoveInOrder(TextSelection& selection, bool up) {
  const CONTROL_INFO& control = selection.control;
  const auto neighbour = IsOptionOrder(control.VariableId) ? AdjacentOptionInOrder(control, up)
                                                           : GetAdjacentLegacyOrderValue(&control, up);
  if (!neighbour) return;
  const uint64_t value = *neighbour;
  selection.ReportValue(BytesOf(value).first(ValueWidth(selection)));
}

EFI_STATUS TextSelectionProcessKey(TextSelection& selection, KEY_ACTION action) {
  const size_t count = selection.entries.size();
  const uint32_t variable_id = selection.control.VariableId;
  if (action == KEY_ACTION_SELECT) {
    selection.OpenPopup();
  } else if (action != KEY_ACTION_PLUS && action != KEY_ACTION_MINUS) {
    return EFI_UNSUPPORTED;
  } else if (IsOptionOrder(variable_id) || variable_id == VARIABLE_ID_LEGACY_DEV_ORDER) {
    TextSelectionMoveInOrder(selection, action == KEY_ACTION_PLUS);
  } else if (count > 0) {
    TextSelectionCommit(selection, (selection.current + (action == KEY_ACTION_PLUS ? 1 : count - 1)) % count);
  }
  return EFI_SUCCESS;
}

EFI_STATUS HandlePopupAction(TextSelection& selection, TextActionReader& reader) {
  const EFI_STATUS status = selection.popup->HandleAction(reader);
  if (selection.popup_state == TextSelection::PopupState::Open) return status;
  const size_t chosen = selection.popup->selected;
  selection.ClosePopup();
  if (selection.popup_state == TextSelection::PopupState::Chosen && chosen != selection.current) {
    TextSelectionCommit(selection, chosen);
  }
  return status;
}

EFI_STATUS TextSelectionHandleAction(TextSelection& selection, TextActionReader& reader) {
  if (reader.IsTick()) return selection.RefreshOnTick();
  if (selection.IsReadOnly() || !selection.focused) return EFI_UNSUPPORTED;
  if (selection.popup) return HandlePopupAction(selection, reader);
  return TextSelectionProcessKey(selection, selection.OwnAction(reader));
}

EFI_STATUS TextSelectionGetControlHeight(TextSelection& selection, const TextFrameColumns* frame, size_t& height) {
  selection.ReadOptions();
  TextSelectionFindCurrent(selection);
  height = selection.ValueRows(BracketedValue(selection), *frame);
  const auto prompt = selection.Prompt();
  if (!prompt) return EFI_OUT_OF_RESOURCES;
  height = std::max(height, selection.PromptRows(*prompt, *frame));
  return EFI_SUCCESS;
}

void OnPopupClosed(void* selection, TextObject&, const TextReport* choice) {
  using enum TextSelection::PopupState;
  static_cast<TextSelection*>(selection)->popup_state = choice ? Chosen : Cancelled;
}

}  // namespace

TextControlTable<TextSelection> TextSelectionMethods = {
    .Initialize = TextSelectionInitialize,
    .Draw = TextSelectionDraw,
    .HandleAction = TextSelectionHandleAction,
    .SetFocus = TextFocusableSetFocus,
    .GetControlHeight = TextSelectionGetControlHeight,
};

void TextSelection::ReadOptions() {
  IfrOptionList list = GetIfrOptionList(control);
  option_package = list.handle;
  entries = std::move(list.options);
}

std::u16string TextSelection::OptionText(size_t index) const {
  return index < entries.size() ? HiiText(option_package, entries[index].text) : u"";
}

uint8_t TextSelection::ValueAttribute(const Appearance& appearance) const {
  return focused ? FocusedAttribute() : colors.Background | appearance.Ink(colors.ItemForeground);
}

void TextSelection::DrawChoicePrompt(const Appearance& appearance) const {
  DrawPrompt(Prompt().value_or(u""), colors.Background | appearance.Ink(PromptInk()));
}

void TextSelection::OpenPopup() {
  auto list = std::make_unique<TextListPopup>();
  if (EFI_ERROR(list->Initialize(control))) return;
  popup = std::move(list);
  popup_state = PopupState::Open;
  editing = true;
  if (current >= entries.size()) current = 0;
  popup->width = std::min(popup->width, Minus(gScreenColumns, kColumnsBesidePopup));
  popup->SetCallback(this, OnPopupClosed);
  ListEntriesInPopup();
}

void TextSelection::ListEntriesInPopup() {
  popup->items.clear();
  for (const IfrOption& entry : entries) popup->items.push_back({.Text = entry.text});
  popup->shown_count = entries.size();
  popup->selected = current;
  popup->Draw();
}

void TextSelection::ClosePopup() {
  popup.reset();
  editing = false;
}
