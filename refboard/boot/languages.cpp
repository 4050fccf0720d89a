// The board's nine languages. The generic firmware under it lists fewer in a variable that it has locked, and at
// power-on drops a chosen language that it does not know. So until boot services end the board answers for the list
// itself, and keeps its own copy of the choice.
#include <cstring>
#include <utility>

#include "platform/base/variable.h"
#include "refboard/boot/boot.h"

namespace refboard {
namespace {

constexpr char kLanguageCodes[] = "en-US;fr-FR;de-DE;es-ES;ru-RU;ja-JP;ko-KR;zh-Hans;zh-Hant";
constexpr char kFactoryLanguage[] = "en-US";
constexpr char16_t kPlatformLang[] = u"PlatformLang";
constexpr char16_t kChosenLanguage[] = u"BoardLanguage";
constexpr EFI_GUID kChosenLanguageGuid = Guid("5B7E0C42-91D3-4A6F-8C25-3E1F7A90D4B6");

decltype(gRT->GetVariable) gGetVariable;
decltype(gRT->SetVariable) gSetVariable;

bool IsGlobal(const char16_t* name, const EFI_GUID* vendor, std::u16string_view wanted) {
  return name && vendor && *vendor == kGlobalVariableGuid && name == wanted;
}

EFI_STATUS GetWithLanguageCodes(const char16_t* name, const EFI_GUID* vendor, uint32_t* attributes, size_t* size,
                                void* data) {
  if (!size || !IsGlobal(name, vendor, u"PlatformLangCodes")) return gGetVariable(name, vendor, attributes, size, data);
  if (attributes) *attributes = kVariableRuntime;
  if (std::exchange(*size, sizeof kLanguageCodes) < sizeof kLanguageCodes) return EFI_BUFFER_TOO_SMALL;
  if (!data) return EFI_INVALID_PARAMETER;
  std::memcpy(data, kLanguageCodes, sizeof kLanguageCodes);
  return EFI_SUCCESS;
}

EFI_STATUS SetAndKeepLanguage(const char16_t* name, const EFI_GUID* vendor, uint32_t attributes, size_t size,
                              const void* data) {
  const EFI_STATUS status = gSetVariable(name, vendor, attributes, size, data);
  if (EFI_ERROR(status) || !IsGlobal(name, vendor, kPlatformLang)) return status;
  gSetVariable(kChosenLanguage, &kChosenLanguageGuid, kVariableStoredBoot, size, data);
  return status;
}

void RestoreChosenLanguage() {
  if (const Buffer chosen = GetVariableData(kChosenLanguage, kChosenLanguageGuid)) {
    gRT->SetVariable(kPlatformLang, &kGlobalVariableGuid, kVariableStoredRuntime, chosen.size(), chosen.data());
  } else {
    gRT->SetVariable(kPlatformLang, &kGlobalVariableGuid, kVariableStoredRuntime, sizeof kFactoryLanguage,
                     kFactoryLanguage);
  }
}

// The board's code is gone once the operating system runs.
void GiveServicesBack(EFI_EVENT, void*) {
  gRT->GetVariable = gGetVariable;
  gRT->SetVariable = gSetVariable;
}

}  // namespace

void OfferLanguages() {
  RestoreChosenLanguage();
  EFI_EVENT event = nullptr;
  if (EFI_ERROR(gBS->CreateEvent(EVT_SIGNAL_EXIT_BOOT_SERVICES, TPL_NOTIFY, GiveServicesBack, nullptr, &event))) return;
  gGetVariable = std::exchange(gRT->GetVariable, GetWithLanguageCodes);
  gSetVariable = std::exchange(gRT->SetVariable, SetAndKeepLanguage);
}

}  // namespace refboard
