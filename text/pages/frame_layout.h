// Where the six frames of a text page lie.
#pragma once

#include <span>

#include "text/objects/text_control.h"

struct FrameLayout {
  TextFrameKind kind;
  size_t width;
  size_t height;
  size_t top;
  size_t left;
  uint8_t foreground;
  uint8_t background;
  bool active = true;
  bool border = false;
};

// For the screen as ApplyScreenLayout last found it, in drawing order.
std::span<const FrameLayout> CurrentFrameLayouts();
