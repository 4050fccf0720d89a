// Conversions between a control's value and the text that the user reads or types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gui/controls/value_data.h"

// Nothing for a kind that has no text form. Dates read month/day/year; a password is not masked.
std::optional<std::u16string> FormatValueText(const ValueData& value, ValueKind kind,
                                              DisplayMode mode = DisplayMode::Signed);

// The integer kinds and the two kinds of time; nothing for any other.
std::optional<std::u16string> FormatTypedValue(const ValueData& value, ValueKind kind, DisplayMode mode);
std::optional<std::u16string> FormatTimeValue(const ValueData& value, ValueKind kind);

// An integer at its kind's width, sign-extended if the kind is signed.
std::optional<uint64_t> ReadTypedValue(const ValueData& value, ValueKind kind);

std::u16string IntToDecimalText(int64_t value);

// The characters that a number needs, with its minus sign. Zero counts as none.
size_t CountValueDigits(const ValueData& value, DisplayMode mode, ValueKind kind);

// Texts and passwords are copied. An integer comes back as 8 bytes, whatever its kind's width, so that the caller can
// check the range before narrowing. Decimal text may start with blanks and a sign, and ends quietly at the first other
// character. No value for bad hexadecimal text, a number that 64 bits of the kind's signedness cannot hold, or any
// other kind.
ValueData ParseTypedValue(std::u16string_view text, ValueKind kind, DisplayMode mode);

// Hexadecimal digits only; an empty text is 0.
std::optional<uint64_t> ParseHexText(std::u16string_view text);
