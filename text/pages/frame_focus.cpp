#include "text/pages/frame_focus.h"

#include <algorithm>

namespace {

enum class WindowEnd { First, Last };

// Moves one end of the window as far from the other as the rows allow. The frame's last row stays free.
void TextFrameComputeScroll(TextFrame& frame, WindowEnd end) {
  const bool forwards = end == WindowEnd::Last;
  size_t& target = forwards ? frame.last_visible : frame.first_visible;
  size_t rows = 0;
  // Stepping back from 0 wraps, which ends the walk as well.
  for (size_t i = forwards ? frame.first_visible : frame.last_visible; i < frame.controls.size();
       forwards ? ++i : --i) {
    if (frame.IsVisible(i)) rows += frame.controls[i]->height;
    if (rows >= frame.layout.height) return;
    target = i;
  }
}

std::optional<size_t> NearestVisible(const TextFrame& frame, size_t start, bool up) {
  for (size_t i = start; i < frame.controls.size(); up ? --i : ++i) {
    if (frame.IsVisible(i)) return i;
  }
  return std::nullopt;
}

void DropFocus(TextFrame& frame) {
  if (TextControl* control = frame.FocusedControl()) control->SetFocus(false);
  frame.focus.reset();
}

bool StepWithinWindow(TextFrame& frame, bool up) {
  if (up) {
    for (size_t i = frame.focus.value_or(frame.first_visible); i > frame.first_visible;) {
      if (TextFrameSetFocusIndex(frame, --i)) return true;
    }
  } else {
    for (size_t i = frame.focus.value_or(frame.last_visible); i < frame.last_visible;) {
      if (TextFrameSetFocusIndex(frame, ++i)) return true;
    }
  }
  return false;
}

bool ScrollByOne(TextFrame& frame, bool up) {
  size_t& edge = up ? frame.first_visible : frame.last_visible;
  const auto next = NearestVisible(frame, up ? edge - 1 : edge + 1, up);
  if (!next) return false;
  edge = *next;
  TextFrameSetFocusIndex(frame, *next);
  TextFrameComputeScroll(frame, up ? WindowEnd::Last : WindowEnd::First);
  return true;
}

// False when no control is visible at all.
bool WrapAround(TextFrame& frame, bool up) {
  const auto bottom = NearestVisible(frame, frame.controls.size() - 1, true);
  frame.first_visible = 0;
  frame.last_visible = up ? bottom.value_or(0) : 0;
  if (!bottom) return false;
  TextFrameComputeScroll(frame, up ? WindowEnd::First : WindowEnd::Last);
  up ? FocusLastInWindow(frame) : FocusFirstInWindow(frame);
  return true;
}

}  // namespace

bool TextFrameSetFocusIndex(TextFrame& frame, size_t index) {
  if (index >= frame.controls.size() || EFI_ERROR(frame.controls[index]->SetFocus(true))) return false;
  for (size_t i = 0; i < frame.controls.size(); ++i) {
    if (i != index) frame.controls[i]->SetFocus(false);
  }
  frame.focus = index;
  return true;
}

void FocusFirstInWindow(TextFrame& frame) {
  for (size_t i = frame.first_visible; i <= frame.last_visible; ++i) {
    if (TextFrameSetFocusIndex(frame, i)) return;
  }
  DropFocus(frame);
}

void FocusLastInWindow(TextFrame& frame) {
  for (size_t i = frame.last_visible + 1; i > frame.first_visible;) {
    if (TextFrameSetFocusIndex(frame, --i)) return;
  }
  DropFocus(frame);
}

EFI_STATUS TextFrameMoveFocus(TextFrame& frame, bool up) {
  if (frame.controls.empty()) return EFI_UNSUPPORTED;
  if (!StepWithinWindow(frame, up) && !ScrollByOne(frame, up) && !WrapAround(frame, up)) return EFI_UNSUPPORTED;
  if (frame.focus && (*frame.focus < frame.first_visible || *frame.focus > frame.last_visible)) DropFocus(frame);
  return EFI_SUCCESS;
}

bool TextFramePageUp(TextFrame& frame) {
  const size_t before = frame.first_visible;
  if (frame.first_visible > 0) {
    frame.last_visible = frame.first_visible - 1;
    TextFrameComputeScroll(frame, WindowEnd::First);
    if (frame.first_visible == 0) TextFrameComputeScroll(frame, WindowEnd::Last);
  }
  FocusFirstInWindow(frame);
  return frame.first_visible != before;
}

bool TextFramePageDown(TextFrame& frame) {
  const size_t before = frame.last_visible;
  if (frame.last_visible + 1 < frame.controls.size()) {
    frame.first_visible = frame.last_visible + 1;
    TextFrameComputeScroll(frame, WindowEnd::Last);
    if (frame.last_visible + 1 == frame.controls.size()) TextFrameComputeScroll(frame, WindowEnd::First);
  }
  FocusLastInWindow(frame);
  return frame.last_visible != before;
}
