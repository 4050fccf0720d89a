#include "app/layout/string_printf.h"

#include "engine/engine_state.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/languages.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/services.h"

namespace {

// A package without a list answers the first call with anything but EFI_BUFFER_TOO_SMALL, and the caller hears that.
EFI_STATUS GetPackageLanguages(EFI_HII_STRING_PROTOCOL& strings, EFI_HII_HANDLE package, std::string& languages) {
  size_t size = 0;
  EFI_STATUS status = strings.GetLanguages(&strings, package, nullptr, &size);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  languages.assign(size, '\0');
  status = strings.GetLanguages(&strings, package, languages.data(), &size);
  languages.resize(std::char_traits<char>::length(languages.c_str()));
  return status;
}

}  // namespace

EFI_STATUS HiiSetStringInPackageLanguages(EFI_HII_HANDLE package, EFI_STRING_ID id, std::u16string_view text) {
  constexpr size_t kMaxLength = 1023;
  void* found = nullptr;
  EFI_STATUS status = gBS->LocateProtocol(&EFI_HII_STRING_PROTOCOL::kGuid, nullptr, &found);
  if (EFI_ERROR(status)) return status;
  auto& strings = *static_cast<EFI_HII_STRING_PROTOCOL*>(found);
  if (package == kOwnHiiHandle) package = gEngineHiiHandle;
  std::string languages;
  status = GetPackageLanguages(strings, package, languages);
  if (EFI_ERROR(status)) return status;
  std::u16string terminated(text.substr(0, kMaxLength));
  for (const std::string_view language : SplitLanguageList(languages)) {
    status = strings.SetString(&strings, package, id, std::string(language).c_str(), terminated.data(), nullptr);
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}
