#include "tests/firmware/collation.h"

#include <fnmatch.h>

#include "platform/base/strings.h"
#include "platform/uefi/collation.h"
#include "tests/firmware/firmware.h"

namespace fake {

void InstallCollation() {
  static EFI_UNICODE_COLLATION_PROTOCOL protocol{};
  protocol.StriColl = [](auto*, const char16_t* first, const char16_t* second) -> int64_t {
    while (*first && ToUpper(*first) == ToUpper(*second)) ++first, ++second;
    return ToUpper(*first) - ToUpper(*second);
  };
  protocol.MetaiMatch = [](auto*, const char16_t* text, const char16_t* pattern) {
    return fnmatch(Utf8(pattern).c_str(), Utf8(text).c_str(), FNM_CASEFOLD | FNM_NOESCAPE) == 0;
  };
  protocol.StrLwr = [](auto*, char16_t* text) {
    for (; *text; ++text) *text = ToLower(*text);
  };
  protocol.StrUpr = [](auto*, char16_t* text) {
    for (; *text; ++text) *text = ToUpper(*text);
  };
  protocol.SupportedLanguages = "en";
  Firmware().protocols.Install(&protocol);
}

}  // namespace fake
