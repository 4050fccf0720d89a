#include "refboard/options.h"

namespace refboard {
namespace {

std::string gWords;

std::optional<std::string> FindEntry(std::string_view rest, char separator, char assignment, std::string_view name) {
  while (!rest.empty()) {
    const std::string_view entry = rest.substr(0, rest.find(separator));
    rest.remove_prefix(std::min(entry.size() + 1, rest.size()));
    const size_t split = entry.find(assignment);
    if (entry.substr(0, split) == name) return std::string(split == entry.npos ? "" : entry.substr(split + 1));
  }
  return std::nullopt;
}

}  // namespace

void SetOptions(std::string_view words) { gWords = words; }

std::optional<std::string> Option(std::string_view name) { return FindEntry(gWords, ' ', '=', name); }

std::optional<std::string> OptionItem(std::string_view name, std::string_view key) {
  return FindEntry(Option(name).value_or(""), ',', ':', key);
}

}  // namespace refboard
