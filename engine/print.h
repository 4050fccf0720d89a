// The formatter for the engine's texts and for formats that come from forms. It is not the C library's:
//
//   %s %S %a a text, %c a character, %g %G a GUID, %r the name of a status, %d %i %x %X %p a number, %% a percent sign
//
// A number has 32 bits unless 'l' precedes the letter. A width, which may be '*' and may start with '0', pads only
// numbers. A directive with any other letter leaves just that letter.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/format.h"

// Stops after `limit` characters.
std::u16string VSPrint(std::u16string_view format, std::span<const FormatArgument> arguments,
                       size_t limit = std::u16string::npos);

template <typename... Arguments>
std::u16string SPrintUnbounded(std::u16string_view format, const Arguments&... arguments) {
  return VSPrint(format, std::array<FormatArgument, sizeof...(Arguments)>{FormatArgument(arguments)...});
}

// Always terminates a buffer that has any room. Returns the number of characters before the terminator.
template <typename... Arguments>
size_t FormatString(std::span<char16_t> buffer, std::u16string_view format, const Arguments&... arguments) {
  if (buffer.empty()) return 0;
  const std::array<FormatArgument, sizeof...(Arguments)> list{FormatArgument(arguments)...};
  const size_t length = VSPrint(format, list, buffer.size() - 1).copy(buffer.data(), buffer.size() - 1);
  buffer[length] = 0;
  return length;
}
