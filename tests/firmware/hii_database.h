// The HII database and its string protocol.
#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/pool.h"
#include "platform/uefi/hii.h"
#include "tests/firmware/fault.h"

namespace fake {

using Strings = std::map<EFI_STRING_ID, std::u16string>;

// Builders of what a driver hands to NewPackageList.
Bytes Package(uint8_t type, ByteSpan contents);
Bytes StringPackage(const std::string& language, const Strings& strings);
Bytes PackageList(const EFI_GUID& guid, const std::vector<Bytes>& packages);

class HiiDatabase {
 public:
  void Connect();

  // Registers a package list as a driver would, with the notifications.
  EFI_HII_HANDLE Add(ByteSpan package_list, EFI_HANDLE driver = nullptr);
  // A new package list with these English strings.
  EFI_HII_HANDLE AddStrings(const Strings& strings);

  std::optional<std::u16string> String(EFI_HII_HANDLE handle, EFI_STRING_ID id, const std::string& language = "en-US");
  EFI_STRING_ID LastStringId(EFI_HII_HANDLE handle);
  bool AnyStringContains(std::u16string_view text) const;
  size_t Lists() const { return lists_.size(); }
  size_t Listeners() const { return listeners_.size(); }

  // Runs after every EFI_BUFFER_TOO_SMALL of a listing, an export or a string read, as a driver that publishes before
  // the caller reads again would.
  std::function<void()> after_too_small;

 private:
  struct Language {
    std::string tags;  // the primary language, then any secondary ones
    // Lists that were given the same package share its strings until one of them changes a string.
    std::shared_ptr<Strings> strings = std::make_shared<Strings>();
    mutable Bytes exported = {};  // the package as an export gives it, made again after a change

    std::string Primary() const { return tags.substr(0, tags.find(';')); }
    const Bytes& Exported() const;
    void Set(EFI_STRING_ID id, std::u16string_view text);
  };
  struct List {
    EFI_HII_HANDLE handle;
    EFI_GUID guid;
    EFI_HANDLE driver;
    std::vector<Bytes> packages = {};  // all but the strings
    std::vector<Language> languages = {};
    EFI_STRING_ID last_string = 0;

    Language* Find(std::string_view language);
    std::vector<Bytes> AllPackages() const;
    size_t ExportedSize() const;
    void AppendTo(Bytes& exported) const;
  };
  struct Listener {
    uint8_t package_type;
    EFI_HII_DATABASE_NOTIFY notify;
    size_t notify_type;
  };

  static EFI_STATUS Answer(EFI_STATUS status);
  static Language ParseStrings(ByteSpan package);
  static Language ReadStrings(ByteSpan package);
  List* Find(EFI_HII_HANDLE handle);
  void Notify(EFI_HII_HANDLE handle, const Bytes& package, size_t notify_type);
  void Insert(List& list, const Bytes& package, size_t notify_type);
  void RemovePackages(List& list, uint8_t type);
  void PublishDatabase();
  void PublishStrings();

  EFI_STATUS NewList(const EFI_HII_PACKAGE_LIST_HEADER* header, EFI_HANDLE driver, EFI_HII_HANDLE* handle);
  EFI_STATUS RemoveList(EFI_HII_HANDLE handle);
  EFI_STATUS UpdateList(EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* header);
  EFI_STATUS ListLists(uint8_t type, size_t* size, EFI_HII_HANDLE* handles);
  EFI_STATUS Export(EFI_HII_HANDLE handle, size_t* size, void* buffer);
  EFI_STATUS NewString(EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* language, const char16_t* text);
  EFI_STATUS GetString(const char* language, EFI_HII_HANDLE handle, EFI_STRING_ID id, char16_t* text, size_t* size);
  EFI_STATUS SetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language, const char16_t* text);
  EFI_STATUS GetLanguages(EFI_HII_HANDLE handle, char* languages, size_t* size);

  EFI_HII_DATABASE_PROTOCOL database_{};
  EFI_HII_STRING_PROTOCOL string_{};
  std::list<List> lists_;
  std::list<Listener> listeners_;
  uint32_t serial_ = 0;
};

}  // namespace fake
