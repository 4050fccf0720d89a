#include "app/layout/string_printf.h"

#include "engine/engine_state.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/languages.h"
#include "platform/base/protocol.h"
#include "platform/uefi/hii.h"

EFI_STATUS HiiSetStringInPackageLanguages(EFI_HII_HANDLE package, EFI_STRING_ID id, std::u16string_view text) {
  constexpr size_t kMaxLength = 1023;
  auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  if (!strings) return EFI_NOT_FOUND;
  if (package == kOwnHiiHandle) package = gEngineHiiHandle;
  const std::string languages = HiiGetSupportedLanguages(package);
  if (languages.empty()) return EFI_NOT_FOUND;
  std::u16string terminated(text.substr(0, kMaxLength));
  for (const std::string_view language : SplitLanguageList(languages)) {
    const EFI_STATUS status =
        strings->SetString(strings, package, id, std::string(language).c_str(), terminated.data(), nullptr);
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}
