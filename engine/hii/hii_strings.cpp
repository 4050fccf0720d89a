#include "engine/hii/hii_strings.h"

#include <vector>

#include "engine/engine_state.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/languages.h"
#include "platform/base/strings.h"

namespace {

// Most texts and language lists fit, which spares the database a second search.
constexpr size_t kUsualLength = 160;

EFI_HII_HANDLE PackageList(EFI_HII_HANDLE handle) { return handle == kOwnHiiHandle ? gEngineHiiHandle : handle; }

// `read` is a call of the usual kind: it fills a buffer, or says how many bytes it needs.
template <typename Char, typename Read>
EFI_STATUS ReadText(std::basic_string<Char>& text, Read read) {
  Char usual[kUsualLength] = {};
  size_t size = sizeof(usual) - sizeof(Char);
  EFI_STATUS status = read(&size, usual);
  if (!EFI_ERROR(status)) text = usual;
  // The text may be a password on its way to a driver.
  WipeMemory(usual, sizeof(usual));
  if (status != EFI_BUFFER_TOO_SMALL) return status;

  // Room for a terminator, even after an odd number of bytes.
  Buffer block;
  status = ReadGrowing(
      block, size, [&read](size_t* size, void* larger) { return read(size, static_cast<Char*>(larger)); },
      2 * sizeof(Char));
  const SecretBuffer larger(std::move(block));
  if (!EFI_ERROR(status) && larger) text = reinterpret_cast<const Char*>(larger.data());
  return status;
}

}  // namespace

std::string HiiGetSupportedLanguages(EFI_HII_HANDLE handle) {
  std::string languages;
  if (!gHiiString) return languages;
  ReadText(languages, [handle](size_t* size, char* buffer) {
    return gHiiString->GetLanguages(gHiiString, PackageList(handle), buffer, size);
  });
  return languages;
}

EFI_STATUS HiiGetStringEx(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language, size_t* size,
                          char16_t* buffer) {
  const std::string supported = HiiGetSupportedLanguages(handle);
  const auto tags = SplitLanguageList(supported);
  if (tags.empty()) return EFI_NOT_FOUND;

  const auto read = [&](const std::string& tag) {
    return gHiiString->GetString(gHiiString, tag.c_str(), PackageList(handle), id, buffer, size, nullptr);
  };
  const auto best = GetBestLanguageRfc(supported, {language, GetPlatformLangCached(false), kDefaultLanguage});
  EFI_STATUS status = read(best.value_or(std::string(tags.front())));
  for (std::string_view tag : tags) {
    if (status == EFI_INVALID_LANGUAGE) status = read(std::string(tag));
  }
  return status;
}

EFI_STATUS HiiGetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, size_t* size, char16_t* buffer) {
  return HiiGetStringEx(handle, id, GetPlatformLangCached(true), size, buffer);
}

EFI_STATUS HiiGetStringRealloc(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string& text) {
  return ReadText(text, [&](size_t* size, char16_t* buffer) { return HiiGetString(handle, id, size, buffer); });
}

std::optional<std::u16string> HiiGetStringByLang(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                                 std::u16string_view language) {
  if (EFI_ERROR(LocateHiiProtocols())) return std::nullopt;
  const std::string wanted = language.empty() ? GetDisplayLanguage() : Narrow(language);
  std::u16string text;
  const EFI_STATUS status =
      ReadText(text, [&](size_t* size, char16_t* buffer) { return HiiGetStringEx(handle, id, wanted, size, buffer); });
  if (!EFI_ERROR(status)) return text;

  const EFI_STATUS english = ReadText(text, [&](size_t* size, char16_t* buffer) {
    return gHiiString->GetString(gHiiString, kDefaultLanguage.data(), PackageList(handle), id, buffer, size, nullptr);
  });
  // The database refuses id 0, with which a form says "no text".
  if (!EFI_ERROR(english) || status == EFI_INVALID_PARAMETER) return text;
  return std::nullopt;
}

std::u16string HiiText(EFI_HII_HANDLE handle, EFI_STRING_ID id) { return HiiGetStringByLang(handle, id).value_or(u""); }

std::u16string HiiText(EFI_STRING_ID own_id) { return HiiText(kOwnHiiHandle, own_id); }

EFI_STRING_ID HiiSetStringForLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string_view language,
                                      std::u16string_view text) {
  if (EFI_ERROR(LocateHiiProtocols())) return kInvalidStringId;
  const auto tag = GetBestLanguageRfc(HiiGetSupportedLanguages(handle), {Narrow(language)});
  SecretBuffer copy = SecretBuffer::Allocate((text.size() + 1) * sizeof(char16_t));
  if (!tag || !copy) return kInvalidStringId;
  char16_t* const terminated = copy.As<char16_t>();
  text.copy(terminated, text.size());

  const EFI_STATUS status =
      id == kNewStringId
          ? gHiiString->NewString(gHiiString, PackageList(handle), &id, tag->c_str(), nullptr, terminated, nullptr)
          : gHiiString->SetString(gHiiString, PackageList(handle), id, tag->c_str(), terminated, nullptr);
  return EFI_ERROR(status) ? kInvalidStringId : id;
}

EFI_STRING_ID HiiSetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string_view text) {
  for (const LANGUAGE_ENTRY& language : gLanguages) {
    const EFI_STRING_ID written = HiiSetStringForLanguage(handle, id, language.UnicodeCode, text);
    if (written != kInvalidStringId) id = written;
  }
  return id;
}

EFI_STRING_ID HiiNewStringAllLanguages(EFI_HII_HANDLE handle, std::u16string_view text) {
  if (gLanguages.empty()) return kInvalidStringId;
  const auto write = [&](EFI_STRING_ID id, size_t language) {
    return HiiSetStringForLanguage(handle, id, gLanguages[language].UnicodeCode, text);
  };
  EFI_STRING_ID id = write(kNewStringId, 0);
  if (id == kInvalidStringId) return id;

  // A language that refuses the id offers one of its own, and the walk starts over with that. Each may do so only once,
  // or two that refuse each other's ids would never finish.
  std::vector<uint8_t> has_offered(gLanguages.size());
  has_offered[0] = true;
  for (size_t next = 1; next < gLanguages.size();) {
    const size_t language = next++;
    if (write(id, language) != kInvalidStringId || std::exchange(has_offered[language], true)) continue;
    if (const EFI_STRING_ID offered = write(kNewStringId, language); offered != kInvalidStringId) {
      id = offered;
      next = 0;
    }
  }
  return id;
}

void ClearStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (id != kNewStringId) HiiSetStringAllLanguages(handle, id, u"");
}
