#include "engine/boot/numbered_variables.h"

#include <algorithm>

#include "platform/base/strings.h"

namespace {

constexpr size_t kFirstNameCapacity = 40;
constexpr size_t kDigitCount = 4;
constexpr unsigned kHexadecimal = 16;
constexpr std::u16string_view kDigitsPattern = u"[0-9a-f][0-9a-f][0-9a-f][0-9a-f]";

}  // namespace

std::vector<std::u16string> ListVariableNames() {
  std::vector<std::u16string> names;
  std::u16string name(kFirstNameCapacity, 0);
  EFI_GUID vendor{};
  for (;;) {
    const size_t capacity = name.size() * sizeof(char16_t);
    size_t size = capacity;
    const EFI_STATUS status = gRT->GetNextVariableName(&size, name.data(), &vendor);
    if (status == EFI_BUFFER_TOO_SMALL && size > capacity) {
      name.resize((size + 1) / sizeof(char16_t));
    } else if (EFI_ERROR(status)) {
      return names;
    } else if (std::find(names.begin(), names.end(), name.c_str()) == names.end()) {
      names.emplace_back(name.c_str());
    }
  }
}

std::vector<NumberedVariable> MatchNumberedVariables(EFI_UNICODE_COLLATION_PROTOCOL* collation,
                                                     const std::vector<std::u16string>& names,
                                                     std::u16string_view prefix) {
  const std::u16string pattern = std::u16string(prefix).append(kDigitsPattern);
  std::vector<NumberedVariable> matches;
  for (const std::u16string& name : names) {
    if (name.size() != prefix.size() + kDigitCount) continue;
    const std::u16string_view text = name;
    const bool matched = collation ? collation->MetaiMatch(collation, name.c_str(), pattern.c_str())
                                   : EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
    if (!matched) continue;
    if (const auto number = ParseUnsigned(text.substr(prefix.size()), kHexadecimal)) {
      matches.push_back({name, static_cast<uint16_t>(*number)});
    }
  }
  return matches;
}
