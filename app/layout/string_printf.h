// Writes a run-time text into a string id, for a screen that shows the id.
#pragma once

#include <string_view>

#include "platform/base/format.h"

// In every language of the package, cut to 1023 characters. Stops at the first language that fails.
EFI_STATUS HiiSetStringInPackageLanguages(EFI_HII_HANDLE package, EFI_STRING_ID id, std::u16string_view text);

template <typename... Arguments>
EFI_STATUS HiiSetStringPrintf(EFI_HII_HANDLE package, EFI_STRING_ID id, std::u16string_view format,
                              const Arguments&... arguments) {
  return HiiSetStringInPackageLanguages(package, id, Format(format, arguments...));
}
