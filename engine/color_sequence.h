// Colour changes inside a text: ESC "[" intensity ";" foreground ";" background "m".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr uint8_t kColorUnchanged = 255;

// A field that is empty, or that the sequence does not reach, is kColorUnchanged.
struct ColorSequence {
  uint8_t Intensity = kColorUnchanged;
  uint8_t Foreground = kColorUnchanged;
  uint8_t Background = kColorUnchanged;
};

// The position of the closing "m" of the sequence that `text` starts with; 0 when it starts with none.
size_t ParseEscColorSequence(std::u16string_view text, ColorSequence& colors);
