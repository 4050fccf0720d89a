// The margins of the text setup pages, which ApplyScreenLayout fits to the screen.
#pragma once

#include <cstddef>

struct ScreenLayout {
  size_t ControlWidth(size_t frame_width) const { return frame_width - control_indent - 2; }

  size_t control_indent = 2;  // from a frame's left edge to its controls
  size_t label_column = 24;   // from a control's left edge to its value
  size_t prompt_margin = 2;
  bool wide = false;  // 100 columns rather than 80
};

inline ScreenLayout gScreenLayout;
