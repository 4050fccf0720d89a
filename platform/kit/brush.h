// How a shape or a text is painted. Edges are always anti-aliased.
#pragma once

#include <optional>

#include "platform/kit/colour.h"
#include "platform/kit/geometry.h"

enum class BlurStyle {
  Normal,  // blurred inside and outside the shape
  Solid,   // the shape itself, and the blur around it
  Outer,   // only the blur around the shape
  Inner,   // only the blur within the shape
};

// Beyond the radius the outer colour goes on.
struct RadialGradient {
  PointF centre;
  float radius = 0;
  Colour inner = 0;
  Colour outer = 0;
};

struct Brush {
  Colour colour = kOpaqueBlack;  // with a gradient only its alpha counts
  bool stroke = false;           // outline a closed shape instead of filling it
  float stroke_width = 1;        // 0 or less draws one pixel wide
  float blur_radius = 0;         // 0 or less: no blur
  BlurStyle blur_style = BlurStyle::Normal;
  std::optional<RadialGradient> gradient = std::nullopt;
};
