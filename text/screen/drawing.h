// Drawing into the text screen's buffer; DrawString, DrawChar and DrawBoxFrame are declared in engine/text_ui.h.
// Nothing here marks rows dirty. Attribute 0 keeps the cells' colours, except in the two fills.
#pragma once

#include "engine/text_ui.h"

enum class Justification : uint8_t { Centre = 0, Left = 1, Right = 2 };

// Glyphs that every console font has.
inline constexpr char16_t kHorizontalLine = u'─';
inline constexpr char16_t kFullBlock = u'█';
inline constexpr char16_t kLightShade = u'░';
inline constexpr char16_t kUpTriangle = u'▲';
inline constexpr char16_t kDownTriangle = u'▼';

void DrawGlyph(size_t column, size_t row, char16_t glyph, uint8_t attribute);
void DrawWrappedString(size_t column, size_t row, size_t width, size_t max_lines, std::u16string_view text,
                       uint8_t attribute);
void DrawStringAligned(size_t left, size_t right, size_t row, Justification justification, std::u16string_view text,
                       uint8_t attribute);

// A line across a framed box, joined to its sides.
void DrawSeparator(size_t column, size_t row, size_t width);

// Never touches the screen's last row or last column.
void DrawFillRect(size_t column, size_t row, size_t width, size_t height, uint8_t attribute);
void DrawShadowBox(size_t column, size_t row, size_t width, size_t height, uint8_t attribute, bool frame, bool shadow);
