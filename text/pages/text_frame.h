// One rectangle of a text page. It lays its controls out in rows, scrolls them, moves the focus among them and hands
// them keys and ticks.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "text/objects/text_area.h"
#include "text/pages/frame_layout.h"

struct PAGE_INFO;
struct TextFrame;
extern TextObjectTable<TextFrame> TextFrameMethods;

struct TextFrame : TextObjectClass<TextFrame, TextObject, TextFrameMethods> {
  TextFrame(const FrameLayout& frame_layout, uint16_t page) : layout(frame_layout), page_index(page) {}

  TextControl* FocusedControl() const { return focus && *focus < controls.size() ? controls[*focus].get() : nullptr; }
  // Shown or greyed out: either way it takes rows.
  bool IsVisible(size_t index) const;
  // The rows that the visible controls before `end` take.
  size_t RowsBefore(size_t end) const;

  FrameLayout layout;
  uint16_t page_index;
  std::vector<std::unique_ptr<TextControl>> controls;
  // The help panel's text never takes the focus; it gets its scroll keys because this starts at 0 and stays there.
  std::optional<size_t> focus = 0;
  size_t first_visible = 0;
  size_t last_visible = 0;
  bool has_scroll_bar = false;
  SubtitleStatement statement;  // of a frame that shows one text
};

// EFI_UNSUPPORTED for a type of control that text pages do not show.
EFI_STATUS TextFrameAddControl(TextFrame& frame, const CONTROL_INFO& record);

// Gives a new frame the controls of its kind.
EFI_STATUS TextFrameFillByKind(TextFrame& frame, const PAGE_INFO& page);
