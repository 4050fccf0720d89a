// A panel of the text pages that answers a click.
#pragma once

#include <span>

#include "engine/key_actions.h"
#include "text/objects/text_object.h"

// The bounds are part of it.
struct HotClickArea {
  size_t screen_columns;
  size_t screen_rows;
  uint32_t left;
  uint32_t top;
  uint32_t right;
  uint32_t bottom;
  void (*clicked)(const HotClickArea& area, const POINTER_EVENT& click);  // null: the click is only swallowed
};

// For both screen sizes; each area acts only on its own.
std::span<const HotClickArea> HotClickAreas();

struct TextHotClick;
extern TextObjectTable<TextHotClick> TextHotClickMethods;

struct TextHotClick : TextObjectClass<TextHotClick, TextObject, TextHotClickMethods> {
  explicit TextHotClick(const HotClickArea& hot_area) : area(hot_area) {}

  HotClickArea area;
};
