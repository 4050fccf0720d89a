/*
 * Connects a compiled form set to the UEFI form browser and keeps its values in variables.
 * Requests to extract or route a configuration are matched to a store by the header of their
 * string, and the routing protocol then converts between that string and a buffer of the store's
 * size. Store writes a variable at once, while Show changes only what the browser currently holds.
 * Publish has to succeed before SetText can work, because it supplies the package handle.
 */
#include "refboard/forms/forms_driver.h"

#include <algorithm>
#include <string>

#include "platform/base/byte_reader.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/base/variable.h"

namespace refboard {
namespace {

constexpr EFI_GUID kDefaultsGuid = Guid("4599D26F-1A11-49B8-B91F-858745CFF824");
constexpr size_t kLongestLanguageList = 128;

// How every configuration string for the store begins.
std::u16string HeaderOf(const CompiledStore& store) {
  // The GUID is written byte by byte in memory order and the name as four hex digits per
  // character, so "AB" becomes 00410042. The closing "&" keeps a name from matching a longer one
  // that begins with it.
  std::u16string header = u"GUID=";
  for (uint8_t byte : BytesOf(store.Guid)) header += Format(u"%02x", byte);
  header += u"&NAME=";
  for (char16_t character : std::u16string_view(store.Name)) header += Format(u"%04x", character);
  return header + u"&";
}

// A variable that is missing or short reads as zeros; one that is there but cannot be read gives nothing.
Buffer ReadStore(const CompiledStore& store) {
  Buffer value = GetVariableData(store.Name, store.Guid);
  if (!value && VariableExists(store.Name, store.Guid)) return {};
  return value.Resize(store.Size) ? std::move(value) : Buffer();
}

EFI_STATUS WriteStore(const CompiledStore& store, ByteSpan value) {
  return SetVariableData(store.Name, store.Guid, store.Attributes, value);
}

}  // namespace

void InstallFactoryValues(const CompiledForms& forms) {
  for (const CompiledStore& store : forms.Stores) {
    // A variable of the right size keeps its contents, so saved settings survive. One that is
    // missing or of another size is replaced as a whole.
    if (store.FactoryValue.empty() || GetVariableData(store.Name, store.Guid).size() == store.Size) continue;
    WriteStore(store, store.FactoryValue);
  }
  // Unlike the stores, both sets of defaults are written on every call.
  SetVariableData(u"StdDefaults", kDefaultsGuid, kVariableBoot, forms.StdDefaults);
  SetVariableData(u"MfgDefaults", kDefaultsGuid, kVariableBoot, forms.MfgDefaults);
}

// The form set must be a valid index, as it is not checked. A package list begins with its GUID,
// which is what the path below takes.
FormsDriver::FormsDriver(const CompiledForms& forms, size_t form_set)
    : forms_(forms), package_list_(forms.PackageLists[form_set]) {
  // The routing protocol finds a driver by its device path; the form set's GUID makes this one unique.
  path_ = {{{HARDWARE_DEVICE_PATH, HW_VENDOR_DP, sizeof(VENDOR_DEVICE_PATH)}, *ReadAt<EFI_GUID>(package_list_, 0)},
           kEndDevicePathNode};
  // The protocol holds plain function pointers, so these lambdas capture nothing and recover the
  // object from the protocol pointer.
  ExtractConfig = [](This self, const char16_t* request, const char16_t** progress, char16_t** results) {
    return Self(self).Extract(request, progress, results);
  };
  RouteConfig = [](This self, const char16_t* configuration, const char16_t** progress) {
    return Self(self).Route(configuration, progress);
  };
  Callback = [](This self, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question, uint8_t type, EFI_IFR_TYPE_VALUE* value,
                EFI_BROWSER_ACTION_REQUEST* request) {
    return Self(self).OnCallback({action, question, type, value, request});
  };
}

// Works because Publish installs the driver object itself as the protocol, which makes the pointer
// one to its base class.
FormsDriver& FormsDriver::Self(This self) { return *const_cast<FormsDriver*>(static_cast<const FormsDriver*>(self)); }

// The device path goes first, then the access protocol on the same handle, so that both are in
// place when the package list names that handle as its driver. Both interfaces point into this
// object, which must not move or be destroyed afterwards.
EFI_STATUS FormsDriver::Publish() {
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  if (!database) return EFI_NOT_FOUND;
  EFI_STATUS status = InstallProtocol(handle_, &path_.node.Header);
  if (!EFI_ERROR(status)) status = InstallProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(handle_, this);
  if (EFI_ERROR(status)) return status;
  const auto* list = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(package_list_.data());
  return database->NewPackageList(database, list, handle_, &package_);
}

void FormsDriver::SetText(EFI_STRING_ID id, std::u16string_view text) const {
  const auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  char languages[kLongestLanguageList] = {};
  // The spare byte keeps the list terminated. A list that does not fit makes the call fail, and
  // the text then stays as it was.
  size_t size = sizeof(languages) - 1;
  if (!strings || EFI_ERROR(strings->GetLanguages(strings, package_, languages, &size))) return;
  // Splits the list into separate strings: "en-US;fr-FR" yields two tags, and the empty string
  // after them ends the loop. The text is set for each language, so it reads the same in all of
  // them.
  std::ranges::replace(languages, ';', '\0');
  // A view need not end in a null character, which SetString requires.
  const std::u16string terminated(text);
  for (const char* tag = languages; tag < std::end(languages) && *tag; tag += std::string_view(tag).size() + 1) {
    strings->SetString(strings, package_, id, tag, terminated.c_str(), nullptr);
  }
}

const CompiledStore* FormsDriver::FindStore(std::u16string_view name) const {
  // The names are compared by content, since the projected pointer converts to a view.
  const auto found = std::ranges::find(forms_.Stores, name, &CompiledStore::Name);
  return found == forms_.Stores.end() ? nullptr : &*found;
}

EFI_STATUS FormsDriver::Store(std::u16string_view name, ByteSpan value) const {
  const CompiledStore* store = FindStore(name);
  return store ? WriteStore(*store, value) : EFI_NOT_FOUND;
}

EFI_STATUS FormsDriver::Show(std::u16string_view name, size_t offset, ByteSpan value) const {
  const CompiledStore* store = FindStore(name);
  const auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  if (!store || !browser) return EFI_NOT_FOUND;
  // The value is written as a hex number, highest byte first, so the little-endian bytes are taken
  // in reverse: 1350 is stored as 46 05 and becomes WIDTH=2 and VALUE=0546.
  std::u16string element = Format(u"OFFSET=%x&WIDTH=%x&VALUE=", offset, value.size());
  std::for_each(value.rbegin(), value.rend(), [&](uint8_t byte) { element += Format(u"%02x", byte); });
  // Counted in bytes, including the terminator.
  size_t size = (element.size() + 1) * sizeof(char16_t);
  // The false argument sends the data to the browser instead of fetching it. The variable itself
  // is not written here.
  return browser->BrowserCallback(browser, &size, element.data(), false, &store->Guid, store->Name);
}

// A null configuration counts as empty text and matches no store. Case is ignored because hex
// digits may come in either form.
const CompiledStore* FormsDriver::AddressedStore(const char16_t* configuration) const {
  const std::u16string_view text = configuration ? configuration : u"";
  for (const CompiledStore& store : forms_.Stores) {
    if (!store.Routed) continue;
    const std::u16string header = HeaderOf(store);
    if (EqualsIgnoringCase(text.substr(0, header.size()), header)) return &store;
  }
  return nullptr;
}

EFI_STATUS FormsDriver::Extract(const char16_t* request, const char16_t** progress, char16_t** results) const {
  *progress = request;
  const CompiledStore* store = AddressedStore(request);
  if (!store) return EFI_NOT_FOUND;
  const Buffer value = ReadStore(*store);
  if (!value) return EFI_OUT_OF_RESOURCES;

  // The request cannot be null here, as no store would have matched it.
  std::u16string ranges = request;
  // Points into the caller's string. The routing protocol reports progress within the local copy,
  // which is gone after the return, so that pointer is replaced in either case.
  const char16_t* const request_end = request + ranges.size();
  // A request without ranges means the whole store: for a size of 32 bytes, "&OFFSET=0&WIDTH=20"
  // is added.
  if (ranges.find(u"&OFFSET=") == ranges.npos) ranges += Format(u"&OFFSET=0&WIDTH=%x", store->Size);
  const auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  const EFI_STATUS status =
      routing->BlockToConfig(routing, ranges.c_str(), value.data(), value.size(), results, progress);
  *progress = EFI_ERROR(status) ? request : request_end;
  return status;
}

EFI_STATUS FormsDriver::Route(const char16_t* configuration, const char16_t** progress) const {
  *progress = configuration;
  const CompiledStore* store = AddressedStore(configuration);
  if (!store) return EFI_NOT_FOUND;
  // Starts from the current value, so bytes that the configuration does not mention keep their
  // contents.
  Buffer value = ReadStore(*store);
  if (!value) return EFI_OUT_OF_RESOURCES;

  const auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  size_t size = value.size();
  const EFI_STATUS status = routing->ConfigToBlock(routing, configuration, value.data(), &size, progress);
  // The variable is written once, in full, and only if the whole configuration was converted.
  return EFI_ERROR(status) ? status : WriteStore(*store, value);
}

}  // namespace refboard
