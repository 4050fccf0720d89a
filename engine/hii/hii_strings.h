// Reads HII strings in the best language that a package list has, and writes run-time texts into string ids.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/uefi/types.h"

// Stands for the driver's own package list in every function here.
inline const EFI_HII_HANDLE kOwnHiiHandle = reinterpret_cast<EFI_HII_HANDLE>(~uintptr_t{0});

inline constexpr EFI_STRING_ID kNewStringId = 0;
inline constexpr EFI_STRING_ID kInvalidStringId = 0xFFFF;

// In `language`, or in the display language when that is empty; a string missing there comes in en-US.
std::optional<std::u16string> HiiGetStringByLang(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                                 std::u16string_view language = {});

// The same, with an empty text for a string that does not exist.
std::u16string HiiText(EFI_HII_HANDLE handle, EFI_STRING_ID id);
std::u16string HiiText(EFI_STRING_ID own_id);

// In the best of `language`, the platform language, en-US and the list's first language. Sizes are in bytes.
EFI_STATUS HiiGetStringEx(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language, size_t* size,
                          char16_t* buffer);
// These two read PlatformLang again first.
EFI_STATUS HiiGetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, size_t* size, char16_t* buffer);
EFI_STATUS HiiGetStringRealloc(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string& text);

// Tags separated by ';'. Empty when the list cannot be read.
std::string HiiGetSupportedLanguages(EFI_HII_HANDLE handle);

// Sets `id`, or adds a string for kNewStringId. Returns the id, or kInvalidStringId.
EFI_STRING_ID HiiSetStringForLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string_view language,
                                      std::u16string_view text);
// The same for every platform language. A language that fails leaves the id as it was.
EFI_STRING_ID HiiSetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string_view text);
// One new id for all platform languages; kInvalidStringId when the first language refuses.
EFI_STRING_ID HiiNewStringAllLanguages(EFI_HII_HANDLE handle, std::u16string_view text);
void ClearStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id);
