// Markers inside option texts. A form's author writes them into the form's strings, so every field keeps its fixed
// character position and only upper-case hexadecimal digits count.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "gui/controls/constraints.h"

// "[:C,nn,AARRGGBB,AARRGGBB]text": an option with colours of its own. The separators are not read.
struct ColourMarker {
  uint32_t text_colour;
  uint32_t background_colour;
  std::u16string_view text;  // Points into the option's text.
};

// "[:K,nn,c....]text" as the third of three options: no option at all, but a status that replaces the shown value
// unless K is 'N'.
struct StatusMarker {
  uint32_t colour;
  std::u16string_view text;  // Points into the option's text.
};

// 0 for anything but 0-9 and A-F, and beyond the end of the text.
uint32_t HexDigitValue(std::u16string_view text, size_t position);

std::optional<ColourMarker> ParseColourMarker(std::u16string_view text);

// Whether the text has the shape of a status marker, of whichever kind.
bool IsMarkerText(std::u16string_view text);

// The third of exactly three options when it is a marker text, else null. It is never a row.
const OptionEntry* FindReservedOption(const OptionList& list);

// Nothing when the text is no marker or asks for the value to be shown as usual.
std::optional<StatusMarker> ParseStatusMarker(std::u16string_view text);
