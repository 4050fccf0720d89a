// The handle database, protocol notifications and the configuration tables.
#pragma once

#include <functional>
#include <list>
#include <vector>

#include "platform/uefi/services.h"
#include "tests/firmware/device_path.h"

namespace fake {

class Protocols {
 public:
  void Publish(EFI_BOOT_SERVICES& services);

  // Both return the handle, which is a new one unless one is given.
  EFI_HANDLE Install(const EFI_GUID& guid, void* interface, EFI_HANDLE handle = nullptr);
  template <class Protocol>
  EFI_HANDLE Install(Protocol* interface, EFI_HANDLE handle = nullptr) {
    return Install(Protocol::kGuid, interface, handle);
  }
  // A new handle with a copy of this path.
  EFI_HANDLE AddDevice(const DevicePath& path);
  // Uninstalls every instance, for a machine that lacks something.
  void Remove(const EFI_GUID& guid);
  void RemoveHandle(EFI_HANDLE handle);

  // Every protocol that was installed or reinstalled, in order; events that are signalled that way show here.
  std::vector<EFI_GUID> history;
  size_t TimesInstalled(const EFI_GUID& guid) const;
  // Installing a protocol for which this is true gives EFI_OUT_OF_RESOURCES.
  std::function<bool(const EFI_GUID&)> refuse_if;

  // The fake has no driver model: it notes the controllers, and a test may play the driver.
  std::vector<EFI_HANDLE> connected;
  std::vector<EFI_HANDLE> disconnected;
  std::function<EFI_STATUS(EFI_HANDLE)> on_connect;

  void ForgetEvent(EFI_EVENT event);

 private:
  struct Instance {
    EFI_HANDLE handle;
    EFI_GUID guid;
    void* interface;
    uint64_t serial;
    std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> opens = {};
  };
  struct Registration {
    EFI_GUID guid;
    EFI_EVENT event;
    uint64_t last_seen = 0;  // 0, so that a new registration also finds what was installed before it
  };

  bool IsHandle(EFI_HANDLE handle) const;
  Instance* Find(EFI_HANDLE handle, const EFI_GUID& guid);
  Instance* NextForRegistration(void* key, bool consume);
  void Announce(const EFI_GUID& guid);
  std::vector<EFI_HANDLE> Search(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key);

  EFI_STATUS Add(EFI_HANDLE* handle, const EFI_GUID* guid, void* interface);
  EFI_STATUS Reinstall(EFI_HANDLE handle, const EFI_GUID* guid, void* old_interface, void* new_interface);
  EFI_STATUS Uninstall(EFI_HANDLE handle, const EFI_GUID* guid, void* interface);
  EFI_STATUS Open(EFI_HANDLE, const EFI_GUID*, void** interface, EFI_HANDLE agent, EFI_HANDLE controller,
                  uint32_t attributes);
  EFI_STATUS Close(EFI_HANDLE handle, const EFI_GUID* guid, EFI_HANDLE agent, EFI_HANDLE controller);
  EFI_STATUS Locate(const EFI_GUID* guid, void* key, void** interface);
  EFI_STATUS LocateHandle(EFI_LOCATE_SEARCH_TYPE, const EFI_GUID*, void* key, size_t* size, EFI_HANDLE* buffer);
  EFI_STATUS LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE, const EFI_GUID*, void* key, size_t* count, EFI_HANDLE** buffer);
  EFI_STATUS LocateDevicePath(const EFI_GUID* guid, const EFI_DEVICE_PATH_PROTOCOL** path, EFI_HANDLE* device);
  EFI_STATUS ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID*** guids, size_t* count);
  EFI_STATUS InstallTable(const EFI_GUID* guid, void* table);
  static EFI_STATUS InstallMultiple(EFI_HANDLE* handle, ...);
  static EFI_STATUS UninstallMultiple(EFI_HANDLE handle, ...);

  std::list<Instance> instances_;
  std::list<Registration> registrations_;
  std::list<DevicePath> paths_;
  std::vector<EFI_CONFIGURATION_TABLE> tables_;
  uint64_t serial_ = 0;
};

}  // namespace fake
