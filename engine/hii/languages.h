// The platform's languages, the one in use, and the choice among RFC 4646 tags.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/types.h"

inline constexpr std::string_view kDefaultLanguage = "en-US";

struct LANGUAGE_ENTRY {
  std::string Code;
  std::u16string UnicodeCode;
  std::u16string Name;         // what the language calls itself
  EFI_STRING_ID NameStringId;  // of the driver's package; holds Name in every language
};

extern std::vector<LANGUAGE_ENTRY> gLanguages;

// Builds gLanguages from PlatformLangCodes, else from PlatformLang, else with en-US alone.
void InitPlatformLanguages();

// PlatformLang as last read; en-US when it cannot be read.
std::string GetPlatformLangCached(bool refresh);

// The language of every text asked for without one. It is taken from PlatformLang once; after that only
// SetDisplayLanguage changes it.
std::string GetDisplayLanguage();
void SetDisplayLanguage(std::string_view code);

// The non-empty items of a ';'-separated list.
std::vector<std::string_view> SplitLanguageList(std::string_view list);

// The item of `supported` that fits the first candidate that any item fits. A candidate fits a tag that begins with it,
// and failing that the last tag that begins with its part before a '-'.
std::optional<std::string> GetBestLanguageRfc(std::string_view supported,
                                              std::initializer_list<std::string_view> candidates);
