// Measuring, cutting and wrapping texts in screen columns. A wide glyph takes two.
#pragma once

#include <string>
#include <string_view>
#include <vector>

size_t TextColumns(std::u16string_view text);
bool IsWideGlyph(char16_t character);

// How many leading characters fit into the columns, and those characters.
size_t StrFitWidth(std::u16string_view text, size_t columns);
std::u16string_view CutToWidth(std::u16string_view text, size_t columns);
// A text that is too wide ends in "...".
std::u16string Ellipsize(std::u16string_view text, size_t columns);

// Takes the next line and its CR, LF or CR LF off the text.
std::u16string_view TakeLine(std::u16string_view& text);

// Breaks at line ends, else at spaces, else within a word. A colour sequence is repeated at the start of the lines
// that follow it, since each line is drawn on its own.
std::vector<std::u16string> StrWordWrap(std::u16string_view text, size_t width);

// Makes `sequence` the line's last colour sequence, if it has one.
void CopyColorEscape(std::u16string_view line, std::u16string& sequence);
