// An ordered list: one row for each entry, rearranged in a popup with '+' and '-' or by dragging.
#pragma once

#include "text/controls/text_selection.h"

struct TextOrderedList;
extern TextControlTable<TextOrderedList> TextOrderedListMethods;

struct TextOrderedList : TextControlClass<TextOrderedList, TextSelection, TextOrderedListMethods> {
  bool dragging = false;
};
