#include "refboard/options.h"

namespace refboard {
namespace {

std::string gWords;

}  // namespace

void SetOptions(std::string_view words) { gWords = words; }

std::optional<std::string> Option(std::string_view name) {
  for (std::string_view rest = gWords; !rest.empty();) {
    const std::string_view word = rest.substr(0, rest.find(' '));
    rest.remove_prefix(std::min(word.size() + 1, rest.size()));
    const size_t equals = word.find('=');
    if (word.substr(0, equals) == name) return std::string(equals == word.npos ? "" : word.substr(equals + 1));
  }
  return std::nullopt;
}

}  // namespace refboard
