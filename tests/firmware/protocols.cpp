/*
 * Keeps the handle database in a single list of instances, each a handle, a GUID, an interface and
 * the opens recorded for it. A handle has no record of its own: it exists as long as some instance
 * names it. New instances go to the end with a rising serial number, which orders them for
 * searches by registration and lets a failed group of installs be taken back. Add and Reinstall
 * announce what they install to history and to the registered events. The services reach all this
 * through Self, which checks the task priority first.
 */
#include "tests/firmware/protocols.h"

#include <algorithm>
#include <cstdarg>

#include "platform/base/guards.h"
#include "tests/firmware/firmware.h"

namespace fake {
namespace {

// Handles are numbers that no test can dereference.
constexpr uintptr_t kFirstHandle = 0x4A0000000000;

Protocols& Self() {
  RequireTpl(TPL_NOTIFY, "A protocol service");
  return Firmware().protocols;
}

// The array comes from the pool and is the caller's to free. When it cannot be allocated, the
// count is 0.
template <class T>
EFI_STATUS HandOver(const std::vector<T>& items, T** buffer, size_t* count) {
  if (!buffer || !count) return EFI_INVALID_PARAMETER;
  *buffer = static_cast<T*>(Firmware().memory.Copy(items.data(), items.size() * sizeof(T)));
  *count = *buffer ? items.size() : 0;
  return *buffer ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

}  // namespace

void Protocols::Publish(EFI_BOOT_SERVICES& services) {
  services.InstallProtocolInterface = [](EFI_HANDLE* handle, const EFI_GUID* guid, EFI_INTERFACE_TYPE,
                                         void* interface) { return Self().Add(handle, guid, interface); };
  services.ReinstallProtocolInterface = [](auto... arguments) { return Self().Reinstall(arguments...); };
  services.UninstallProtocolInterface = [](auto... arguments) { return Self().Uninstall(arguments...); };
  services.InstallMultipleProtocolInterfaces = InstallMultiple;
  services.UninstallMultipleProtocolInterfaces = UninstallMultiple;
  services.HandleProtocol = [](EFI_HANDLE handle, const EFI_GUID* guid, void** interface) {
    // Without an agent, Open records nothing, so there is nothing for CloseProtocol to close.
    return Self().Open(handle, guid, interface, nullptr, nullptr, EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL);
  };
  services.OpenProtocol = [](auto... arguments) { return Self().Open(arguments...); };
  services.CloseProtocol = [](auto... arguments) { return Self().Close(arguments...); };
  services.OpenProtocolInformation = [](EFI_HANDLE handle, const EFI_GUID* guid, auto** entries, size_t* count) {
    const Instance* instance = Self().Find(handle, *guid);
    return instance ? HandOver(instance->opens, entries, count) : EFI_NOT_FOUND;
  };
  services.RegisterProtocolNotify = [](const EFI_GUID* guid, EFI_EVENT event, void** key) {
    if (!guid || !event || !key) return EFI_INVALID_PARAMETER;
    *key = &Self().registrations_.emplace_back(Registration{*guid, event});
    return EFI_SUCCESS;
  };
  services.LocateProtocol = [](auto... arguments) { return Self().Locate(arguments...); };
  services.LocateHandle = [](auto... arguments) { return Self().LocateHandle(arguments...); };
  services.LocateHandleBuffer = [](auto... arguments) { return Self().LocateHandleBuffer(arguments...); };
  services.LocateDevicePath = [](auto... arguments) { return Self().LocateDevicePath(arguments...); };
  services.ProtocolsPerHandle = [](auto... arguments) { return Self().ProtocolsPerHandle(arguments...); };
  services.InstallConfigurationTable = [](auto... arguments) { return Self().InstallTable(arguments...); };
  services.ConnectController = [](EFI_HANDLE handle, EFI_HANDLE*, const EFI_DEVICE_PATH_PROTOCOL*, bool) {
    if (!Self().IsHandle(handle)) return EFI_INVALID_PARAMETER;
    // Recorded before on_connect decides, so failed attempts are listed as well.
    Self().connected.push_back(handle);
    return Self().on_connect ? Self().on_connect(handle) : EFI_SUCCESS;
  };
  services.DisconnectController = [](EFI_HANDLE handle, EFI_HANDLE, EFI_HANDLE) {
    if (!Self().IsHandle(handle)) return EFI_INVALID_PARAMETER;
    Self().disconnected.push_back(handle);
    return EFI_SUCCESS;
  };
}

// The handle is this function's own copy: null makes Add create one, which is then returned.
EFI_HANDLE Protocols::Install(const EFI_GUID& guid, void* interface, EFI_HANDLE handle) {
  if (EFI_ERROR(Add(&handle, &guid, interface))) Fault("the test's protocol cannot be installed on that handle");
  return handle;
}

// The interface points into the copy that paths_ keeps, not into the caller's path.
EFI_HANDLE Protocols::AddDevice(const DevicePath& path) {
  return Install(const_cast<EFI_DEVICE_PATH_PROTOCOL*>(paths_.emplace_back(path).get()));
}

void Protocols::Remove(const EFI_GUID& guid) {
  instances_.remove_if([&](const Instance& instance) { return instance.guid == guid; });
}

// Takes the instances away without comparing interfaces. As nothing names the handle any more,
// IsHandle is false from here on.
void Protocols::RemoveHandle(EFI_HANDLE handle) {
  instances_.remove_if([&](const Instance& instance) { return instance.handle == handle; });
}

// Counts announcements, so a reinstall counts again and removing the protocol does not lower the
// number.
size_t Protocols::TimesInstalled(const EFI_GUID& guid) const {
  return std::count(history.begin(), history.end(), guid);
}

void Protocols::ForgetEvent(EFI_EVENT event) {
  registrations_.remove_if([&](const Registration& registration) { return registration.event == event; });
}

bool Protocols::IsHandle(EFI_HANDLE handle) const {
  return std::any_of(instances_.begin(), instances_.end(), [&](const Instance& i) { return i.handle == handle; });
}

Protocols::Instance* Protocols::Find(EFI_HANDLE handle, const EFI_GUID& guid) {
  for (Instance& instance : instances_) {
    if (instance.handle == handle && instance.guid == guid) return &instance;
  }
  return nullptr;
}

void Protocols::Announce(const EFI_GUID& guid) {
  history.push_back(guid);
  // At this level notification functions wait until the lock is released, so none of them can
  // change the registrations during the loop.
  const ScopedTpl lock(TPL_NOTIFY);
  for (const Registration& registration : registrations_) {
    if (registration.guid == guid) gBS->SignalEvent(registration.event);
  }
}

// A null *handle asks for a new handle; any other must exist and must not have this protocol yet.
// Refused calls change nothing, not even the serial number.
EFI_STATUS Protocols::Add(EFI_HANDLE* handle, const EFI_GUID* guid, void* interface) {
  if (!handle || !guid || (*handle && (!IsHandle(*handle) || Find(*handle, *guid)))) return EFI_INVALID_PARAMETER;
  if (refuse_if && refuse_if(*guid)) return EFI_OUT_OF_RESOURCES;
  ++serial_;
  // Serial numbers are not used twice, so neither are handles. With 8-byte pointers, serial 1
  // gives 0x4A0000000008.
  if (!*handle) *handle = reinterpret_cast<EFI_HANDLE>(kFirstHandle + serial_ * sizeof(void*));
  instances_.push_back({*handle, *guid, interface, serial_});
  Announce(*guid);
  return EFI_SUCCESS;
}

// The new instance gets a new serial and no opens, so searches by registration find it as if
// freshly installed. It is added directly because Add would reject the handle if the old instance
// was its last.
EFI_STATUS Protocols::Reinstall(EFI_HANDLE handle, const EFI_GUID* guid, void* old_interface, void* new_interface) {
  if (const EFI_STATUS status = Uninstall(handle, guid, old_interface); EFI_ERROR(status)) return status;
  instances_.push_back({handle, *guid, new_interface, ++serial_});
  Announce(*guid);
  return EFI_SUCCESS;
}

EFI_STATUS Protocols::Uninstall(EFI_HANDLE handle, const EFI_GUID* guid, void* interface) {
  if (!guid || !IsHandle(handle)) return EFI_INVALID_PARAMETER;
  const Instance* found = Find(handle, *guid);
  // The caller has to name the interface that is installed; the right GUID alone is not enough.
  if (!found || found->interface != interface) return EFI_NOT_FOUND;
  instances_.remove_if([&](const Instance& instance) { return &instance == found; });
  return EFI_SUCCESS;
}

// Reads pairs of GUID and interface up to a null GUID and installs all or none. If *handle is
// null, the first pair creates the handle and the others join it.
EFI_STATUS Protocols::InstallMultiple(EFI_HANDLE* handle, ...) {
  if (!handle) return EFI_INVALID_PARAMETER;
  // Held until the function returns, so notification functions see the complete group, or none of
  // it after a failure.
  const ScopedTpl lock(TPL_NOTIFY);
  const EFI_HANDLE original = *handle;
  const uint64_t before = Self().serial_;
  EFI_STATUS status = EFI_SUCCESS;
  va_list pairs;
  va_start(pairs, handle);
  // After an error the list is not read further.
  while (const auto* guid = EFI_ERROR(status) ? nullptr : va_arg(pairs, const EFI_GUID*)) {
    status = Self().Add(handle, guid, va_arg(pairs, void*));
  }
  va_end(pairs);
  if (EFI_ERROR(status)) {
    // Everything numbered after the start belongs to this call. With 7 before, a failure at the
    // third pair removes 8 and 9.
    Self().instances_.remove_if([&](const Instance& instance) { return instance.serial > before; });
    *handle = original;
  }
  return status;
}

EFI_STATUS Protocols::UninstallMultiple(EFI_HANDLE handle, ...) {
  // A copy of the whole list, because putting back what was removed by installing it again would
  // give new serials, lose the recorded opens and announce the protocols once more.
  std::list<Instance> before = Self().instances_;
  EFI_STATUS status = EFI_SUCCESS;
  va_list pairs;
  va_start(pairs, handle);
  while (const auto* guid = EFI_ERROR(status) ? nullptr : va_arg(pairs, const EFI_GUID*)) {
    status = Self().Uninstall(handle, guid, va_arg(pairs, void*));
  }
  va_end(pairs);
  if (!EFI_ERROR(status)) return EFI_SUCCESS;
  Self().instances_ = std::move(before);
  // Whatever the failing pair returned, the caller gets this one status.
  return EFI_INVALID_PARAMETER;
}

// A plain open with an agent is added to the instance's records, and repeating it with the same
// controller and attributes only raises its count.
EFI_STATUS Protocols::Open(EFI_HANDLE handle, const EFI_GUID* guid, void** interface, EFI_HANDLE agent,
                           EFI_HANDLE controller, uint32_t attributes) {
  const bool only_test = attributes == EFI_OPEN_PROTOCOL_TEST_PROTOCOL;
  if (!guid || (!interface && !only_test)) return EFI_INVALID_PARAMETER;
  Instance* instance = Find(handle, *guid);
  // Cleared when the protocol is missing, so the caller is not left with an old pointer.
  if (!only_test) *interface = instance ? instance->interface : nullptr;
  // Tells a handle without this protocol from one that does not exist.
  if (!instance) return IsHandle(handle) ? EFI_UNSUPPORTED : EFI_INVALID_PARAMETER;
  if (only_test || !agent) return EFI_SUCCESS;
  for (auto& open : instance->opens) {
    const bool same = open.AgentHandle == agent && open.ControllerHandle == controller && open.Attributes == attributes;
    // Only one open by a driver can stand. If A has one, A asking again with the same controller
    // and attributes gets EFI_ALREADY_STARTED and B gets EFI_ACCESS_DENIED; B opening without that
    // attribute passes.
    if (open.Attributes & attributes & EFI_OPEN_PROTOCOL_BY_DRIVER)
      return same ? EFI_ALREADY_STARTED : EFI_ACCESS_DENIED;
    if (!same) continue;
    ++open.OpenCount;
    return EFI_SUCCESS;
  }
  instance->opens.push_back({agent, controller, attributes, 1});
  return EFI_SUCCESS;
}

// Drops all opens of this agent and controller at once, whatever their attributes or counts.
EFI_STATUS Protocols::Close(EFI_HANDLE handle, const EFI_GUID* guid, EFI_HANDLE agent, EFI_HANDLE controller) {
  if (!guid || !agent || !IsHandle(handle)) return EFI_INVALID_PARAMETER;
  Instance* instance = Find(handle, *guid);
  const auto is_callers = [&](const auto& open) {
    return open.AgentHandle == agent && open.ControllerHandle == controller;
  };
  return instance && std::erase_if(instance->opens, is_callers) ? EFI_SUCCESS : EFI_NOT_FOUND;
}

// Instances stand in order of their serials, so the first one above last_seen is the oldest not
// yet reported. With last_seen 3 and serials 2, 5 and 7 it is 5; consuming it makes 7 the next.
// Without consume, the same one is found again.
Protocols::Instance* Protocols::NextForRegistration(void* key, bool consume) {
  const auto registration =
      std::find_if(registrations_.begin(), registrations_.end(), [&](auto& r) { return &r == key; });
  if (registration == registrations_.end()) Fault("a search with a registration key whose event is closed");
  for (Instance& instance : instances_) {
    if (instance.guid != registration->guid || instance.serial <= registration->last_seen) continue;
    if (consume) registration->last_seen = instance.serial;
    return &instance;
  }
  return nullptr;
}

EFI_STATUS Protocols::Locate(const EFI_GUID* guid, void* key, void** interface) {
  if (!guid || !interface) return EFI_INVALID_PARAMETER;
  const auto first = std::find_if(instances_.begin(), instances_.end(), [&](auto& i) { return i.guid == *guid; });
  // Without a key the instance installed longest ago wins.
  const Instance* found = key ? NextForRegistration(key, true) : first == instances_.end() ? nullptr : &*first;
  *interface = found ? found->interface : nullptr;
  return found ? EFI_SUCCESS : EFI_NOT_FOUND;
}

// A search by registration gives one handle at a time.
std::vector<EFI_HANDLE> Protocols::Search(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key) {
  std::vector<EFI_HANDLE> handles;
  if (type == ByRegisterNotify) {
    if (const Instance* next = NextForRegistration(key, false)) handles.push_back(next->handle);
    return handles;
  }
  for (const Instance& instance : instances_) {
    // By protocol no handle can come up twice, since Add allows a GUID once on each. In a search
    // for all handles, one with several protocols would, so those already listed are skipped.
    const bool wanted =
        type == ByProtocol ? instance.guid == *guid : !std::count(handles.begin(), handles.end(), instance.handle);
    if (wanted) handles.push_back(instance.handle);
  }
  return handles;
}

EFI_STATUS Protocols::LocateHandle(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key, size_t* size,
                                   EFI_HANDLE* buffer) {
  const auto handles = Search(type, guid, key);
  if (handles.empty()) return EFI_NOT_FOUND;
  const EFI_STATUS status = CopyOut(handles.data(), handles.size() * sizeof(EFI_HANDLE), size, buffer);
  // Search only looked. The instance is used up once its handle has been delivered, so a call that
  // merely learns the size does not lose it.
  if (type == ByRegisterNotify && !EFI_ERROR(status)) NextForRegistration(key, true);
  return status;
}

EFI_STATUS Protocols::LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key, size_t* count,
                                         EFI_HANDLE** buffer) {
  if (!count || !buffer) return EFI_INVALID_PARAMETER;
  *count = 0;
  *buffer = nullptr;
  const auto handles = Search(type, guid, key);
  if (handles.empty()) return EFI_NOT_FOUND;
  const EFI_STATUS status = HandOver(handles, buffer, count);
  if (type == ByRegisterNotify && !EFI_ERROR(status)) NextForRegistration(key, true);
  return status;
}

// Finds the handle with this protocol whose own device path is the longest beginning of the given
// one. For PCI/Disk/File, a handle at PCI/Disk beats one at PCI, and *path is moved to File.
EFI_STATUS Protocols::LocateDevicePath(const EFI_GUID* guid, const EFI_DEVICE_PATH_PROTOCOL** path,
                                       EFI_HANDLE* device) {
  if (!guid || !path || !*path || !device) return EFI_INVALID_PARAMETER;
  const DevicePath wanted(*path);
  std::optional<size_t> longest;
  for (EFI_HANDLE handle : Search(ByProtocol, guid, nullptr)) {
    const Instance* instance = Find(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid);
    if (!instance) continue;
    const DevicePath candidate(static_cast<EFI_DEVICE_PATH_PROTOCOL*>(instance->interface));
    // An empty optional is less than any number, so the first match is taken even at length 0. Of
    // equally long ones the first stays.
    if (!wanted.StartsWith(candidate) || candidate.Nodes().size() <= longest) continue;
    longest = candidate.Nodes().size();
    *device = handle;
  }
  if (!longest) return EFI_NOT_FOUND;
  *path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(reinterpret_cast<const uint8_t*>(*path) + *longest);
  return EFI_SUCCESS;
}

// The array is the caller's, but its entries point at the GUIDs inside the instances.
EFI_STATUS Protocols::ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID*** guids, size_t* count) {
  std::vector<EFI_GUID*> found;
  for (Instance& instance : instances_) {
    if (instance.handle == handle) found.push_back(&instance.guid);
  }
  return found.empty() ? EFI_INVALID_PARAMETER : HandOver(found, guids, count);
}

// One table for each GUID: a new one replaces the old, and null only removes it, which fails if
// there was none.
EFI_STATUS Protocols::InstallTable(const EFI_GUID* guid, void* table) {
  if (!guid) return EFI_INVALID_PARAMETER;
  const bool existed = std::erase_if(tables_, [&](const auto& entry) { return entry.VendorGuid == *guid; });
  if (table) tables_.push_back({*guid, table});
  // Adding an entry may move the array, so the system table is set again after each change.
  gST->ConfigurationTable = tables_.data();
  gST->NumberOfTableEntries = tables_.size();
  return table || existed ? EFI_SUCCESS : EFI_NOT_FOUND;
}

}  // namespace fake
