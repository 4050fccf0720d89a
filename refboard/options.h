// The variants chosen at launch: words such as "locked-drive", "no-mouse" or "timeout=0".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace refboard {

// Words are separated by blanks.
void SetOptions(std::string_view words);

// The text behind "name=", empty for the bare word, nothing when the word was not given.
std::optional<std::string> Option(std::string_view name);

}  // namespace refboard
