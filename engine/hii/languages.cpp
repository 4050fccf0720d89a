#include "engine/hii/languages.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "platform/base/strings.h"
#include "platform/base/variable.h"
#include "resources/strings.h"

std::vector<LANGUAGE_ENTRY> gLanguages;

namespace {

constexpr char16_t kPlatformLang[] = u"PlatformLang";
constexpr char16_t kPlatformLangCodes[] = u"PlatformLangCodes";

// Both are empty until they have been read.
std::string gPlatformLangCache;
std::string gPlatformLangBuffer;

std::string ReadLanguageVariable(const char16_t* name) {
  return AsciiFieldText(GetVariableData(name, kGlobalVariableGuid));
}

std::string PlatformLanguageList() {
  for (const char16_t* name : {kPlatformLangCodes, kPlatformLang}) {
    if (std::string list = ReadLanguageVariable(name); !SplitLanguageList(list).empty()) return list;
  }
  return std::string(kDefaultLanguage);
}

}  // namespace

void InitPlatformLanguages() {
  const std::vector<LANGUAGE_ENTRY> previous = std::exchange(gLanguages, {});
  const std::string list = PlatformLanguageList();
  for (std::string_view code : SplitLanguageList(list)) {
    const std::u16string wide_code = Widen(code);
    const auto name = HiiGetStringByLang(kOwnHiiHandle, Str::LanguageName, wide_code);
    gLanguages.push_back({std::string(code), wide_code, name.value_or(wide_code), kInvalidStringId});
  }

  // Writing a string walks the list, so this waits until it is complete. An id cannot be freed, only used again.
  for (size_t i = 0; i < gLanguages.size(); ++i) {
    LANGUAGE_ENTRY& language = gLanguages[i];
    const EFI_STRING_ID old_id = i < previous.size() ? previous[i].NameStringId : kInvalidStringId;
    language.NameStringId = old_id == kInvalidStringId ? HiiNewStringAllLanguages(kOwnHiiHandle, language.Name)
                                                       : HiiSetStringAllLanguages(kOwnHiiHandle, old_id, language.Name);
  }
}

std::string GetPlatformLangCached(bool refresh) {
  if (refresh || gPlatformLangCache.empty()) gPlatformLangCache = ReadLanguageVariable(kPlatformLang);
  if (gPlatformLangCache.empty()) gPlatformLangCache = kDefaultLanguage;
  return gPlatformLangCache;
}

std::string GetDisplayLanguage() {
  if (gPlatformLangBuffer.empty()) gPlatformLangBuffer = ReadLanguageVariable(kPlatformLang);
  return gPlatformLangBuffer.empty() ? std::string(kDefaultLanguage) : gPlatformLangBuffer;
}

void SetDisplayLanguage(std::string_view code) { gPlatformLangBuffer = code; }

std::vector<std::string_view> SplitLanguageList(std::string_view list) {
  std::vector<std::string_view> items;
  while (!list.empty()) {
    const std::string_view item = list.substr(0, list.find(';'));
    if (!item.empty()) items.push_back(item);
    list.remove_prefix(std::min(item.size() + 1, list.size()));
  }
  return items;
}

std::optional<std::string> GetBestLanguageRfc(std::string_view supported,
                                              std::initializer_list<std::string_view> candidates) {
  const auto tags = SplitLanguageList(supported);
  for (std::string_view candidate : candidates) {
    const std::string_view primary = candidate.substr(0, candidate.find('-'));
    if (primary.empty()) continue;
    std::optional<std::string> related;
    for (std::string_view tag : tags) {
      if (tag.starts_with(candidate)) return std::string(tag);
      if (tag.starts_with(primary)) related = tag;
    }
    if (related) return related;
  }
  return std::nullopt;
}
