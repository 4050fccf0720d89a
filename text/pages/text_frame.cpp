#include "text/pages/text_frame.h"

#include <algorithm>

#include "engine/setup_data.h"
#include "text/controls/page_control.h"
#include "text/pages/control_type_map.h"
#include "text/pages/frame_focus.h"
#include "text/pages/frame_scroll_bar.h"
#include "text/pages/setup_hot_keys.h"
#include "text/screen/screen_buffer.h"
#include "text/screen/screen_layout.h"

namespace {

void TextFrameMeasureControls(TextFrame& frame) {
  const TextFrameColumns columns{frame.layout.left, frame.layout.width};
  for (size_t i = 0; i < frame.controls.size(); ++i) {
    if (!frame.IsVisible(i)) continue;
    size_t height = 0;
    frame.controls[i]->GetControlHeight(&columns, height);
    frame.controls[i]->SetDimensions(gScreenLayout.ControlWidth(columns.width), std::max<size_t>(height, 1));
  }
  const bool fits_again = frame.has_scroll_bar && frame.RowsBefore(frame.controls.size()) < frame.layout.height;
  if (fits_again) frame.first_visible = 0;
}

// From the first visible control on, as many as fit.
void PlaceControls(TextFrame& frame) {
  size_t rows = 0;
  for (size_t i = frame.first_visible; i < frame.controls.size(); ++i) {
    TextControl& control = *frame.controls[i];
    const size_t row = frame.layout.top + rows;
    if (frame.IsVisible(i)) {
      rows += control.height;
      if (frame.controls.size() > 1 && rows >= frame.layout.height) return;
      frame.last_visible = i;
    }
    control.SetPosition(control.column, row);
  }
}

// A greyed control keeps the focus that it had; a suppressed one does not.
bool KeepsFocus(TextFrame& frame) {
  TextControl* control = frame.FocusedControl();
  if (!control || !frame.IsVisible(*frame.focus)) return false;
  if (Appearance(control->control).IsGreyed()) return control->focused;
  return !EFI_ERROR(control->SetFocus(true)) || frame.layout.kind == TextFrameKind::Help;
}

void Blank(const FrameLayout& layout) {
  const std::u16string blanks(layout.width, u' ');
  for (size_t row = 0; row + 1 < layout.height; ++row) {
    DrawString(layout.left, layout.top + row, blanks, layout.foreground | layout.background);
  }
}

EFI_STATUS TextFrameDraw(TextFrame& frame) {
  if (!frame.layout.active || frame.controls.empty()) return EFI_UNSUPPORTED;
  if (TextControl* control = frame.FocusedControl(); control && control->editing) {
    control->Draw();
    return EFI_SUCCESS;
  }
  const bool is_list = frame.layout.kind == TextFrameKind::Controls;
  if (frame.page_index != 0) Blank(frame.layout);
  if (is_list) TextFrameMeasureControls(frame);
  PlaceControls(frame);
  if (!KeepsFocus(frame)) FocusFirstInWindow(frame);
  for (size_t i = frame.first_visible; i <= frame.last_visible; ++i) frame.controls[i]->Draw();
  if (is_list) UpdateScrollBar(frame);
  MarkScreenRowsDirty(frame.layout.top, frame.layout.top + frame.layout.height);
  return EFI_SUCCESS;
}

// No key leads away from a page whose values contradict each other.
bool IsHeldBack(const TextActionReader& reader) {
  if (reader.MappedAction() == KEY_ACTION_NONE && !IsSetupHotKey(reader.action.key)) return false;
  const PAGE_INFO* page = gTextApplication ? GetPageInfo(gTextApplication->current_page) : nullptr;
  return page && CheckInconsistentIf(*page);
}

EFI_STATUS Navigate(TextFrame& frame, KEY_ACTION action) {
  switch (action) {
    case KEY_ACTION_UP:
    case KEY_ACTION_DOWN:
      return TextFrameMoveFocus(frame, action == KEY_ACTION_UP);
    case KEY_ACTION_PAGE_UP:
    case KEY_ACTION_HOME:
      while (TextFramePageUp(frame) && action == KEY_ACTION_HOME) continue;
      return EFI_SUCCESS;
    case KEY_ACTION_PAGE_DOWN:
    case KEY_ACTION_END:
      while (TextFramePageDown(frame) && action == KEY_ACTION_END) continue;
      return EFI_SUCCESS;
    default:
      return EFI_UNSUPPORTED;
  }
}

EFI_STATUS HandleKey(TextFrame& frame, TextActionReader& reader) {
  if (TextControl* control = frame.FocusedControl()) {
    // A box that the control raises reads its keys through the same reader.
    const TextAction key = reader.action;
    const EFI_STATUS status = control->HandleAction(reader);
    if (!EFI_ERROR(status)) return status;
    reader.action = key;
  }
  if (IsHeldBack(reader)) reader.ClearAction();
  return Navigate(frame, reader.MappedAction());
}

EFI_STATUS TextFrameHandleAction(TextFrame& frame, TextActionReader& reader) {
  if (frame.controls.empty()) return EFI_UNSUPPORTED;
  if (reader.IsKey()) return HandleKey(frame, reader);
  bool consumed = false;
  for (const auto& control : frame.controls)
    consumed |= reader.IsTick() && control->HandleAction(reader) == EFI_SUCCESS;
  return consumed ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

}  // namespace

TextObjectTable<TextFrame> TextFrameMethods = {.Draw = TextFrameDraw, .HandleAction = TextFrameHandleAction};

bool TextFrame::IsVisible(size_t index) const { return Appearance(controls[index]->control).IsVisible(); }

size_t TextFrame::RowsBefore(size_t end) const {
  size_t rows = 0;
  for (size_t i = 0; i < end; ++i) rows += IsVisible(i) ? controls[i]->height : 0;
  return rows;
}

EFI_STATUS TextFrameAddControl(TextFrame& frame, const CONTROL_INFO& record) {
  std::unique_ptr<TextControl> control = CreateTextControl(record.Type, frame);
  if (!control) return EFI_UNSUPPORTED;
  if (const EFI_STATUS status = control->Initialize(record); EFI_ERROR(status)) return status;
  const FrameLayout& layout = frame.layout;
  control->frame_kind = layout.kind;
  control->SetDimensions(
      layout.kind == TextFrameKind::PageMenu ? layout.width : gScreenLayout.ControlWidth(layout.width), 1);
  control->SetPosition(layout.left + gScreenLayout.control_indent, layout.top + frame.controls.size());
  frame.controls.push_back(std::move(control));
  // Until the first draw measures them, each control counts as one row.
  frame.has_scroll_bar = false;
  frame.last_visible = Minus(std::min(frame.controls.size(), Minus(layout.height, layout.border ? 2 : 0)), 1);
  return EFI_SUCCESS;
}
