/*
 * Converts between string packages and maps from id to text, and serves the HII string protocol
 * from those maps. StringPackage encodes and ReadStrings decodes, with ParseStrings keeping recent
 * results in between. Languages copied from one parsed package share a single map until Set gives
 * the changed one a map of its own. Each language also keeps its encoded bytes, which Set discards
 * and Exported makes again when needed.
 */
#include <algorithm>

#include "platform/base/byte_reader.h"
#include "tests/firmware/firmware.h"

namespace fake {
namespace {

// The byte that opens each block. A text or a duplicate takes the next id; a skip moves the id
// forward without defining a string.
enum StringBlock : uint8_t { kEnd = 0x00, kUcs2 = 0x14, kDuplicate = 0x20, kSkip2 = 0x21, kSkip1 = 0x22 };

// Offsets from the start of a string package.
constexpr size_t kHeaderSizeOffset = 4;
constexpr size_t kBlocksOffsetOffset = 8;
constexpr size_t kLanguageNameOffset = 44;
constexpr size_t kLanguageOffset = 46;

HiiDatabase& Self() {
  RequireTpl(TPL_NOTIFY, "The HII string protocol");
  return Firmware().hii;
}

}  // namespace

// Leaves room for the package header so that the offsets count from the start of the package, then
// cuts it off again because Package writes its own. For "en-US" the name takes 6 bytes, so both
// offsets are 46 + 6 = 52.
Bytes StringPackage(const std::string& language, const Strings& strings) {
  Bytes package(kLanguageOffset);
  const auto append = [&](ByteSpan bytes) { std::copy(bytes.begin(), bytes.end(), std::back_inserter(package)); };
  append(ElementBytes(language + '\0'));
  WriteAt(package, kHeaderSizeOffset, uint32_t(package.size()));
  WriteAt(package, kBlocksOffsetOffset, uint32_t(package.size()));
  WriteAt(package, kLanguageNameOffset, EFI_STRING_ID{1});
  size_t next = 1;
  for (const auto& [id, text] : strings) {
    // Ids are not stored but follow from the position, so gaps must be written out. After id 1 the
    // next is 2; if the map goes on with 5, a skip of 3 is needed. Ids must start at 1.
    if (id > next) {
      package.push_back(kSkip2);
      append(BytesOf(uint16_t(id - next)));
    }
    package.push_back(kUcs2);
    append(ElementBytes(text + u'\0'));
    next = id + 1;
  }
  package.push_back(kEnd);
  return Package(EFI_HII_PACKAGE_STRINGS, ByteSpan(package).subspan(sizeof(EFI_HII_PACKAGE_HEADER)));
}

// Tests hand over the same packages again and again, the driver's own in every language above all, and reading one
// is slow under the sanitizers; so the last few read are kept.
HiiDatabase::Language HiiDatabase::ParseStrings(ByteSpan package) {
  constexpr size_t kKept = 32;
  static std::map<Bytes, Language> known;
  Bytes bytes(package.begin(), package.end());
  // The result is a copy that shares its strings with the kept one. Because the cache holds a
  // reference too, Set sees more than one owner and copies the map before it writes, which keeps
  // the cached strings as they were read.
  if (const auto found = known.find(bytes); found != known.end()) return found->second;
  // Empties the whole cache when it is full. Languages already handed out keep their strings alive
  // through the shared pointer.
  if (known.size() == kKept) known.clear();
  return known.emplace(std::move(bytes), ReadStrings(package)).first->second;
}

HiiDatabase::Language HiiDatabase::ReadStrings(ByteSpan package) {
  ByteReader reader(package);
  reader.Seek(kLanguageOffset);
  Language language{reader.AsciiText().value_or("")};
  Strings& strings = *language.strings;
  reader.Seek(ReadAt<uint32_t>(package, kBlocksOffsetOffset).value_or(0));
  // Text "A", a skip of 2 and a duplicate of 1 give "A" under ids 1 and 4. Running out of bytes
  // reads as 0xFF and ends in the fault below.
  for (EFI_STRING_ID id = 1;;) {
    switch (reader.U8().value_or(0xFF)) {
      case kEnd:
        // Encodes now, so that the cache and every copy taken from it carry the finished bytes.
        // Duplicates come out as full texts, so these can differ from the package that was read.
        language.Exported();
        return language;
      case kUcs2:
        strings[id++] = reader.Ucs2Text().value_or(u"");
        break;
      case kDuplicate:
        // The right side is evaluated first, and std::map keeps that reference valid while the new
        // entry is inserted.
        strings[id++] = strings[reader.U16().value_or(0)];
        break;
      case kSkip1:
        id += reader.U8().value_or(0);
        break;
      case kSkip2:
        id += reader.U16().value_or(0);
        break;
      default:
        Fault("a string package is cut short, or holds a kind of block that the fake does not know");
    }
  }
}

void HiiDatabase::PublishStrings() {
  string_.NewString = [](auto*, auto handle, auto* id, auto* language, const char16_t*, auto* text, auto*) {
    return Self().NewString(handle, id, language, text);
  };
  string_.GetString = [](auto*, auto* language, auto handle, auto id, auto* text, auto* size, auto**) {
    return Answer(Self().GetString(language, handle, id, text, size));
  };
  string_.SetString = [](auto*, auto handle, auto id, auto* language, auto* text, auto*) {
    return Self().SetString(handle, id, language, text);
  };
  string_.GetLanguages = [](auto*, auto... arguments) { return Answer(Self().GetLanguages(arguments...)); };
  string_.GetSecondaryLanguages = [](auto*, EFI_HII_HANDLE handle, const char* primary, char* languages, size_t* size) {
    List* list = Self().Find(handle);
    if (!list) return EFI_NOT_FOUND;
    const Language* language = list->Find(primary);
    if (!language) return EFI_INVALID_LANGUAGE;
    // For "en-US;en" the cut is at 6 and leaves "en". Without secondary languages the position
    // would be one past the end, where substr throws, so it is limited to the size and gives an
    // empty text.
    const std::string secondary =
        language->tags.substr(std::min(language->Primary().size() + 1, language->tags.size()));
    return CopyOut(secondary.c_str(), secondary.size() + 1, size, languages);
  };
}

const Bytes& HiiDatabase::Language::Exported() const {
  if (exported.empty()) exported = StringPackage(tags, *strings);
  return exported;
}

void HiiDatabase::Language::Set(EFI_STRING_ID id, std::u16string_view text) {
  // Other lists or the cache may hold the same map, and their texts must not change with this one.
  if (strings.use_count() > 1) strings = std::make_shared<Strings>(*strings);
  (*strings)[id] = text;
  exported.clear();
}

// Compares with the whole primary tag, so "en" does not find "en-US". The pointer is into a vector
// and goes stale when a language is added.
HiiDatabase::Language* HiiDatabase::List::Find(std::string_view wanted) {
  const auto found =
      std::find_if(languages.begin(), languages.end(), [&](auto& each) { return each.Primary() == wanted; });
  return found == languages.end() ? nullptr : &*found;
}

std::optional<std::u16string> HiiDatabase::String(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                                  const std::string& language) {
  List* list = Find(handle);
  const Language* package = list ? list->Find(language) : nullptr;
  return package && package->strings->contains(id) ? std::optional(package->strings->at(id)) : std::nullopt;
}

EFI_STRING_ID HiiDatabase::LastStringId(EFI_HII_HANDLE handle) { return Find(handle) ? Find(handle)->last_string : 0; }

bool HiiDatabase::AnyStringContains(std::u16string_view text) const {
  for (const List& list : lists_) {
    for (const Language& language : list.languages) {
      for (const auto& [id, string] : *language.strings) {
        if (string.find(text) != std::u16string::npos) return true;
      }
    }
  }
  return false;
}

// The new id exists in the list's other languages too, as an empty text.
EFI_STATUS HiiDatabase::NewString(EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* language,
                                  const char16_t* text) {
  if (!handle || !id || !language || !text) return EFI_INVALID_PARAMETER;
  List* list = Find(handle);
  if (!list) return EFI_NOT_FOUND;
  // Ids have 16 bits; one more would wrap to 0, which GetString and SetString refuse.
  if (list->last_string == UINT16_MAX) return EFI_OUT_OF_RESOURCES;
  // A language added here starts empty. Older ids are missing from it, and GetString answers
  // EFI_INVALID_LANGUAGE for those that another language has.
  if (!list->Find(language)) list->languages.push_back({language});
  *id = ++list->last_string;
  for (Language& each : list->languages) each.Set(*id, each.Primary() == language ? text : u"");
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::GetString(const char* language, EFI_HII_HANDLE handle, EFI_STRING_ID id, char16_t* text,
                                  size_t* size) {
  // A null buffer is accepted only with a size of 0, which is how callers ask for the size.
  if (!language || !handle || !id || !size || (!text && *size)) return EFI_INVALID_PARAMETER;
  if (const auto found = String(handle, id, language)) {
    return CopyOut(found->c_str(), (found->size() + 1) * sizeof(char16_t), size, text);
  }
  // Tells an id that exists in another language of the list from one that exists in none.
  const List* list = Find(handle);
  const auto has_it = [&](const Language& other) { return other.strings->contains(id); };
  return list && std::any_of(list->languages.begin(), list->languages.end(), has_it) ? EFI_INVALID_LANGUAGE
                                                                                     : EFI_NOT_FOUND;
}

EFI_STATUS HiiDatabase::SetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language, const char16_t* text) {
  if (!handle || !id || !language || !text) return EFI_INVALID_PARAMETER;
  List* list = Find(handle);
  Language* package = list ? list->Find(language) : nullptr;
  // The limit is the list's highest id, not the language's own entries, so a text can be set for
  // an id that this language lacks so far.
  if (!package || id > list->last_string) return EFI_NOT_FOUND;
  package->Set(id, text);
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::GetLanguages(EFI_HII_HANDLE handle, char* languages, size_t* size) {
  if (!handle || !size || (!languages && *size)) return EFI_INVALID_PARAMETER;
  const List* list = Find(handle);
  if (!list || list->languages.empty()) return EFI_NOT_FOUND;
  std::string tags;
  // "en-US" and "fr-FR" become "en-US;fr-FR", 12 bytes with the terminating null.
  for (const Language& language : list->languages) tags += (tags.empty() ? "" : ";") + language.tags;
  return CopyOut(tags.c_str(), tags.size() + 1, size, languages);
}

}  // namespace fake
