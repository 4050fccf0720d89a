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

// The same for one item of a list such as "name=key,key:text".
std::optional<std::string> OptionItem(std::string_view name, std::string_view key);

}  // namespace refboard
