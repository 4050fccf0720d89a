// The debug log. Its texts travel as status codes, so the board decides where they end up.
#pragma once

#include "platform/base/format.h"

// Allocates nothing.
void DebugWrite(const char* text);

// Formats as Format() does. A line ends with its own "\n".
template <typename... Arguments>
void DebugPrint(std::string_view format, const Arguments&... arguments) {
  DebugWrite(Format(format, arguments...).c_str());
}
