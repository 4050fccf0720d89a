/*
 * Keeps package lists in memory and serves the HII database protocol from them. Incoming lists are
 * split into copied packages; string packages are parsed into languages, and the others stay as
 * bytes. Insert and RemovePackages are the two ways in and out for packages, and both tell the
 * listeners. Exports put the bytes together again, and Answer gives a test's hook the chance to
 * change the database between a caller's size query and its second call. Lists and listeners live
 * in std::list, so pointers to them survive when others come or go.
 */
#include "tests/firmware/hii_database.h"

#include <algorithm>

#include "platform/base/byte_reader.h"
#include "platform/base/protocol.h"
#include "tests/firmware/firmware.h"

namespace fake {
namespace {

// Handles are numbers counted up from here, not addresses of lists. The serial number only rises,
// so the handle of a removed list is not given out again soon and Find no longer knows it.
constexpr uintptr_t kFirstHandle = 0x4B0000000000;

HiiDatabase& Self() {
  RequireTpl(TPL_NOTIFY, "The HII database");
  return Firmware().hii;
}

uint8_t TypeOf(const Bytes& package) { return ReadAt<EFI_HII_PACKAGE_HEADER>(package, 0)->Type; }

// Stops at the end package or when no further header can be read. The packages are copies, so the
// result does not depend on the caller's memory.
std::vector<Bytes> SplitPackages(const EFI_HII_PACKAGE_LIST_HEADER* list) {
  ByteReader reader({reinterpret_cast<const uint8_t*>(list), list->PackageLength});
  reader.Skip(sizeof(*list));
  std::vector<Bytes> packages;
  while (const auto header = reader.Peek<EFI_HII_PACKAGE_HEADER>()) {
    if (header->Type == EFI_HII_PACKAGE_END) break;
    const auto package = reader.Bytes(header->Length);
    // A length below the header's own size, such as 0, must not pass: the reader would stand still
    // and the loop would not end.
    if (!package || package->size() < sizeof(*header)) Fault("a package list holds a package with a bad length");
    packages.emplace_back(package->begin(), package->end());
  }
  return packages;
}

}  // namespace

Bytes Package(uint8_t type, ByteSpan contents) {
  Bytes package(sizeof(EFI_HII_PACKAGE_HEADER) + contents.size());
  // The length takes the low 24 bits and the type the top 8: ten bytes of type 4 give 0x0400000A.
  // The cast drops the sign bits that a type of 0x80 or more spreads into the upper half. The
  // contents must keep the total below 16 MB.
  WriteAt(package, 0, uint32_t(package.size() | type << 24));
  std::copy(contents.begin(), contents.end(), package.begin() + sizeof(EFI_HII_PACKAGE_HEADER));
  return package;
}

Bytes PackageList(const EFI_GUID& guid, const std::vector<Bytes>& packages) {
  Bytes list(sizeof(EFI_HII_PACKAGE_LIST_HEADER));
  for (const Bytes& package : packages) list.insert(list.end(), package.begin(), package.end());
  for (uint8_t byte : Package(EFI_HII_PACKAGE_END, {})) list.push_back(byte);
  // Written last, when the length is known. It counts the header and the end package, so a list
  // without packages has 20 + 4 = 24 bytes.
  WriteAt(list, 0, EFI_HII_PACKAGE_LIST_HEADER{guid, uint32_t(list.size())});
  return list;
}

void HiiDatabase::Connect() {
  PublishDatabase();
  PublishStrings();
  // The inner call runs first, and its result is the handle for the string protocol, so both
  // protocols sit on one handle.
  Firmware().protocols.Install(&string_, Firmware().protocols.Install(&database_));
}

void HiiDatabase::PublishDatabase() {
  database_.NewPackageList = [](auto*, auto... arguments) { return Self().NewList(arguments...); };
  database_.RemovePackageList = [](auto*, EFI_HII_HANDLE handle) { return Self().RemoveList(handle); };
  database_.UpdatePackageList = [](auto*, auto... arguments) { return Self().UpdateList(arguments...); };
  database_.ListPackageLists = [](auto*, uint8_t type, const EFI_GUID*, size_t* size, EFI_HII_HANDLE* handles) {
    return Answer(Self().ListLists(type, size, handles));
  };
  database_.ExportPackageLists = [](auto*, auto... arguments) { return Answer(Self().Export(arguments...)); };
  // The key is the address of the listener's list element, which stays put until it is
  // unregistered.
  database_.RegisterPackageNotify = [](auto*, uint8_t type, const EFI_GUID*, auto notify, size_t notify_type,
                                       EFI_HANDLE* key) {
    if (!notify || !key) return EFI_INVALID_PARAMETER;
    *key = &Self().listeners_.emplace_back(Listener{type, notify, notify_type});
    return EFI_SUCCESS;
  };
  database_.UnregisterPackageNotify = [](auto*, EFI_HANDLE key) {
    return Self().listeners_.remove_if([&](const Listener& each) { return &each == key; }) ? EFI_SUCCESS
                                                                                           : EFI_NOT_FOUND;
  };
  database_.GetPackageListHandle = [](auto*, EFI_HII_HANDLE handle, EFI_HANDLE* driver) {
    const List* list = Self().Find(handle);
    if (!list || !driver) return EFI_INVALID_PARAMETER;
    *driver = list->driver;
    return EFI_SUCCESS;
  };
}

EFI_STATUS HiiDatabase::Answer(EFI_STATUS status) {
  // Works on a copy of the hook, so the hook may replace or clear after_too_small while it runs.
  // The size was already reported, so what the hook adds is not in it and the caller's next
  // attempt can be too small again.
  if (const auto hook = Self().after_too_small; hook && status == EFI_BUFFER_TOO_SMALL) hook();
  return status;
}

EFI_HII_HANDLE HiiDatabase::Add(ByteSpan package_list, EFI_HANDLE driver) {
  EFI_HII_HANDLE handle = nullptr;
  const auto* header = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(package_list.data());
  // A null driver counts as a driver here: adding the same GUID twice without one ends in a fault.
  if (EFI_ERROR(NewList(header, driver, &handle))) Fault("that driver has a package list with this GUID already");
  return handle;
}

EFI_HII_HANDLE HiiDatabase::AddStrings(const Strings& strings) {
  // The serial number makes the GUID unique among these lists, as NewList raises it with each list
  // it makes.
  return Add(
      PackageList({.Data1 = serial_, .Data2 = 0x57A1, .Data3 = 0, .Data4 = {}}, {StringPackage("en-US", strings)}));
}

HiiDatabase::List* HiiDatabase::Find(EFI_HII_HANDLE handle) {
  const auto found =
      std::find_if(lists_.begin(), lists_.end(), [&](const List& list) { return list.handle == handle; });
  return found == lists_.end() ? nullptr : &*found;
}

// Returns copies, so RemovePackages can walk through them while listeners run.
std::vector<Bytes> HiiDatabase::List::AllPackages() const {
  std::vector<Bytes> all = packages;
  for (const Language& language : languages) all.push_back(language.Exported());
  return all;
}

// Must agree with AppendTo to the byte, because Export answers size queries from this sum alone.
// The two headers are those of the list and of the end package.
size_t HiiDatabase::List::ExportedSize() const {
  size_t size = sizeof(EFI_HII_PACKAGE_LIST_HEADER) + sizeof(EFI_HII_PACKAGE_HEADER);
  for (const Bytes& package : packages) size += package.size();
  for (const Language& language : languages) size += language.Exported().size();
  return size;
}

// As PackageList(guid, AllPackages()) would make it, without copying the driver's large string packages twice more.
void HiiDatabase::List::AppendTo(Bytes& exported) const {
  // The buffer may already hold other lists. The header's place is left open here and filled in at
  // the end, with a length that counts from start.
  const size_t start = exported.size();
  const auto append = [&exported](const Bytes& package) {
    exported.insert(exported.end(), package.begin(), package.end());
  };
  exported.resize(start + sizeof(EFI_HII_PACKAGE_LIST_HEADER));
  std::for_each(packages.begin(), packages.end(), append);
  for (const Language& language : languages) append(language.Exported());
  append(Package(EFI_HII_PACKAGE_END, {}));
  WriteAt(exported, start, EFI_HII_PACKAGE_LIST_HEADER{guid, uint32_t(exported.size() - start)});
}

void HiiDatabase::Notify(EFI_HII_HANDLE handle, const Bytes& package, size_t notify_type) {
  const auto* header = reinterpret_cast<const EFI_HII_PACKAGE_HEADER*>(package.data());
  // Walks over a copy, so a listener may register or unregister others during the call. One that
  // is unregistered meanwhile is still called in this round.
  for (const Listener& listener : std::list(listeners_)) {
    if (listener.package_type != TypeOf(package) || listener.notify_type != notify_type) continue;
    listener.notify(TypeOf(package), nullptr, header, handle, notify_type);
  }
}

void HiiDatabase::Insert(List& list, const Bytes& package, size_t notify_type) {
  if (TypeOf(package) == EFI_HII_PACKAGE_STRINGS) {
    const Strings& strings = *list.languages.emplace_back(ParseStrings(package)).strings;
    // The map is sorted, so its last key is the highest id. NewString counts on from the highest
    // id in any language.
    if (!strings.empty()) list.last_string = std::max(list.last_string, strings.rbegin()->first);
  } else {
    list.packages.push_back(package);
  }
  // Comes after the package is stored, so a listener that asks the database finds it.
  Notify(list.handle, package, notify_type);
}

// Listeners hear of a removal while the package is still there.
void HiiDatabase::RemovePackages(List& list, uint8_t type) {
  const auto goes = [&](const Bytes& package) { return type == EFI_HII_PACKAGE_TYPE_ALL || TypeOf(package) == type; };
  for (const Bytes& package : list.AllPackages()) {
    if (goes(package)) Notify(list.handle, package, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  }
  std::erase_if(list.packages, goes);
  // last_string stays, so later new strings do not reuse the removed ids. When all types go,
  // RemoveList erases the list and its languages with it.
  if (type == EFI_HII_PACKAGE_STRINGS) list.languages.clear();
}

EFI_STATUS HiiDatabase::NewList(const EFI_HII_PACKAGE_LIST_HEADER* header, EFI_HANDLE driver, EFI_HII_HANDLE* handle) {
  if (!header || !handle) return EFI_INVALID_PARAMETER;
  const EFI_GUID guid = ReadAt<EFI_GUID>(BytesOf(*header), 0).value();
  // The pair of GUID and driver must be unique; the same GUID under another driver makes a list of
  // its own.
  for (const List& list : lists_) {
    if (list.guid == guid && list.driver == driver) return EFI_INVALID_PARAMETER;
  }
  List& list = lists_.emplace_back(
      List{reinterpret_cast<EFI_HII_HANDLE>(kFirstHandle + ++serial_ * sizeof(void*)), guid, driver});
  for (const Bytes& package : SplitPackages(header)) Insert(list, package, EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  // A driver handle with a device path adds a package that the caller did not hand over, so an
  // export is larger than the list that came in.
  if (const auto* path = driver ? HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(driver) : nullptr) {
    Insert(list, Package(EFI_HII_PACKAGE_DEVICE_PATH, DevicePath(path).bytes()), EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  }
  *handle = list.handle;
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::RemoveList(EFI_HII_HANDLE handle) {
  List* list = Find(handle);
  if (!list) return EFI_NOT_FOUND;
  // Runs while the handle can still be found, so listeners can still read the list.
  RemovePackages(*list, EFI_HII_PACKAGE_TYPE_ALL);
  lists_.remove_if([&](const List& each) { return &each == list; });
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::UpdateList(EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* header) {
  if (!header) return EFI_INVALID_PARAMETER;
  List* list = Find(handle);
  if (!list) return EFI_NOT_FOUND;
  const auto packages = SplitPackages(header);
  // All removals come before the first insertion. If each package were replaced in turn, the
  // second of two string packages, say English and French, would throw out the first. A repeated
  // type finds nothing left in this loop, so its removal is announced once.
  for (const Bytes& package : packages) RemovePackages(*list, TypeOf(package));
  for (const Bytes& package : packages) Insert(*list, package, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::ListLists(uint8_t type, size_t* size, EFI_HII_HANDLE* handles) {
  std::vector<EFI_HII_HANDLE> found;
  for (const List& list : lists_) {
    const bool has_type =
        std::any_of(list.packages.begin(), list.packages.end(), [&](auto& p) { return TypeOf(p) == type; });
    // String packages are kept apart from list.packages and need their own test.
    const bool has_strings = type == EFI_HII_PACKAGE_STRINGS && !list.languages.empty();
    if (type == EFI_HII_PACKAGE_TYPE_ALL || has_type || has_strings) found.push_back(list.handle);
  }
  return found.empty() ? EFI_NOT_FOUND : CopyOut(found.data(), found.size() * sizeof(EFI_HII_HANDLE), size, handles);
}

EFI_STATUS HiiDatabase::Export(EFI_HII_HANDLE handle, size_t* size, void* buffer) {
  // A null handle asks for all lists, which then follow one another in the buffer.
  const auto asked_for = [handle](const List& list) { return !handle || handle == list.handle; };
  size_t needed = 0;
  for (const List& list : lists_) needed += asked_for(list) ? list.ExportedSize() : 0;
  // Callers ask for the size first, which needs no copy of the driver's strings in every language.
  if (size && *size < needed) return CopyOut(nullptr, needed, size, buffer);
  Bytes exported;
  exported.reserve(needed);
  for (const List& list : lists_) {
    if (asked_for(list)) list.AppendTo(exported);
  }
  // Each list exports at least its two headers, so an empty result means that no list matched.
  return exported.empty() ? EFI_NOT_FOUND : CopyOut(exported.data(), exported.size(), size, buffer);
}

}  // namespace fake
