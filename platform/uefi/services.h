// The system table with its boot and runtime services, and the image's pointers to them.
#pragma once

#include "platform/uefi/types.h"

struct EFI_DEVICE_PATH_PROTOCOL;
struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL;
struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

struct EFI_TABLE_HEADER {
  uint64_t Signature;
  uint32_t Revision;
  uint32_t HeaderSize;
  uint32_t CRC32;
  uint32_t Reserved;
};

enum EFI_MEMORY_TYPE : uint32_t {
  EfiReservedMemoryType = 0,
  EfiLoaderCode = 1,
  EfiLoaderData = 2,
  EfiBootServicesCode = 3,
  EfiBootServicesData = 4,
  EfiRuntimeServicesCode = 5,
  EfiRuntimeServicesData = 6,
  EfiConventionalMemory = 7,
  EfiACPIReclaimMemory = 9,
  EfiACPIMemoryNVS = 10,
};
enum EFI_ALLOCATE_TYPE : uint32_t { AllocateAnyPages, AllocateMaxAddress, AllocateAddress };
enum EFI_TIMER_DELAY : uint32_t { TimerCancel, TimerPeriodic, TimerRelative };
enum EFI_INTERFACE_TYPE : uint32_t { EFI_NATIVE_INTERFACE };
enum EFI_LOCATE_SEARCH_TYPE : uint32_t { AllHandles, ByRegisterNotify, ByProtocol };
enum EFI_RESET_TYPE : uint32_t { EfiResetCold, EfiResetWarm, EfiResetShutdown };

inline constexpr size_t EFI_PAGE_SIZE = 4096;

inline constexpr uint32_t EVT_TIMER = 0x80000000;
inline constexpr uint32_t EVT_NOTIFY_WAIT = 0x100;
inline constexpr uint32_t EVT_NOTIFY_SIGNAL = 0x200;
inline constexpr uint32_t EVT_SIGNAL_EXIT_BOOT_SERVICES = 0x201;

inline constexpr uint32_t EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL = 0x01;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_GET_PROTOCOL = 0x02;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_TEST_PROTOCOL = 0x04;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER = 0x08;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_BY_DRIVER = 0x10;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_EXCLUSIVE = 0x20;

inline constexpr uint32_t EFI_VARIABLE_NON_VOLATILE = 0x01;
inline constexpr uint32_t EFI_VARIABLE_BOOTSERVICE_ACCESS = 0x02;
inline constexpr uint32_t EFI_VARIABLE_RUNTIME_ACCESS = 0x04;

inline constexpr EFI_GUID kGlobalVariableGuid = Guid("8BE4DF61-93CA-11D2-AA0D-00E098032B8C");
inline constexpr EFI_GUID kReadyToBootEventGroup = Guid("7CE88FB3-4BD7-4679-87A8-A8D8DEE50D2B");

using EFI_EVENT_NOTIFY = void (*)(EFI_EVENT Event, void* Context);

struct EFI_MEMORY_DESCRIPTOR {
  EFI_MEMORY_TYPE Type;
  EFI_PHYSICAL_ADDRESS PhysicalStart;
  uint64_t VirtualStart;
  uint64_t NumberOfPages;
  uint64_t Attribute;
};
static_assert(sizeof(EFI_MEMORY_DESCRIPTOR) == 40);

struct EFI_OPEN_PROTOCOL_INFORMATION_ENTRY {
  EFI_HANDLE AgentHandle;
  EFI_HANDLE ControllerHandle;
  uint32_t Attributes;
  uint32_t OpenCount;
};

struct EFI_BOOT_SERVICES {
  EFI_TABLE_HEADER Hdr;
  EFI_TPL (*RaiseTPL)(EFI_TPL NewTpl);
  void (*RestoreTPL)(EFI_TPL OldTpl);
  EFI_STATUS (*AllocatePages)(EFI_ALLOCATE_TYPE, EFI_MEMORY_TYPE, size_t Pages, EFI_PHYSICAL_ADDRESS* Memory);
  EFI_STATUS (*FreePages)(EFI_PHYSICAL_ADDRESS Memory, size_t Pages);
  EFI_STATUS(*GetMemoryMap)
  (size_t* Size, EFI_MEMORY_DESCRIPTOR* Map, size_t* Key, size_t* DescriptorSize, uint32_t* Version);
  EFI_STATUS (*AllocatePool)(EFI_MEMORY_TYPE, size_t Size, void** Buffer);
  EFI_STATUS (*FreePool)(void* Buffer);
  EFI_STATUS (*CreateEvent)(uint32_t Type, EFI_TPL, EFI_EVENT_NOTIFY, void* Context, EFI_EVENT* Event);
  EFI_STATUS (*SetTimer)(EFI_EVENT, EFI_TIMER_DELAY, uint64_t TriggerTime);
  EFI_STATUS (*WaitForEvent)(size_t Count, EFI_EVENT* Events, size_t* Index);
  EFI_STATUS (*SignalEvent)(EFI_EVENT);
  EFI_STATUS (*CloseEvent)(EFI_EVENT);
  EFI_STATUS (*CheckEvent)(EFI_EVENT);
  EFI_STATUS (*InstallProtocolInterface)(EFI_HANDLE*, const EFI_GUID*, EFI_INTERFACE_TYPE, void* Interface);
  EFI_STATUS (*ReinstallProtocolInterface)(EFI_HANDLE, const EFI_GUID*, void* Old, void* New);
  EFI_STATUS (*UninstallProtocolInterface)(EFI_HANDLE, const EFI_GUID*, void* Interface);
  EFI_STATUS (*HandleProtocol)(EFI_HANDLE, const EFI_GUID*, void** Interface);
  void* Reserved;
  EFI_STATUS (*RegisterProtocolNotify)(const EFI_GUID*, EFI_EVENT, void** Registration);
  EFI_STATUS (*LocateHandle)(EFI_LOCATE_SEARCH_TYPE, const EFI_GUID*, void* Key, size_t* Size, EFI_HANDLE* Buffer);
  EFI_STATUS (*LocateDevicePath)(const EFI_GUID*, const EFI_DEVICE_PATH_PROTOCOL** Path, EFI_HANDLE* Device);
  EFI_STATUS (*InstallConfigurationTable)(const EFI_GUID*, void* Table);
  EFI_STATUS(*LoadImage)
  (bool BootPolicy, EFI_HANDLE Parent, const EFI_DEVICE_PATH_PROTOCOL*, const void* Source, size_t SourceSize,
   EFI_HANDLE* Image);
  EFI_STATUS (*StartImage)(EFI_HANDLE Image, size_t* ExitDataSize, char16_t** ExitData);
  EFI_STATUS (*Exit)(EFI_HANDLE Image, EFI_STATUS, size_t ExitDataSize, char16_t* ExitData);
  EFI_STATUS (*UnloadImage)(EFI_HANDLE Image);
  EFI_STATUS (*ExitBootServices)(EFI_HANDLE Image, size_t MapKey);
  EFI_STATUS (*GetNextMonotonicCount)(uint64_t* Count);
  EFI_STATUS (*Stall)(size_t Microseconds);
  EFI_STATUS (*SetWatchdogTimer)(size_t Seconds, uint64_t Code, size_t DataSize, const char16_t* Data);
  EFI_STATUS(*ConnectController)
  (EFI_HANDLE, EFI_HANDLE* Drivers, const EFI_DEVICE_PATH_PROTOCOL* Remaining, bool Recursive);
  EFI_STATUS (*DisconnectController)(EFI_HANDLE, EFI_HANDLE Driver, EFI_HANDLE Child);
  EFI_STATUS(*OpenProtocol)
  (EFI_HANDLE, const EFI_GUID*, void** Interface, EFI_HANDLE Agent, EFI_HANDLE Controller, uint32_t Attributes);
  EFI_STATUS (*CloseProtocol)(EFI_HANDLE, const EFI_GUID*, EFI_HANDLE Agent, EFI_HANDLE Controller);
  EFI_STATUS(*OpenProtocolInformation)
  (EFI_HANDLE, const EFI_GUID*, EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** Entries, size_t* Count);
  EFI_STATUS (*ProtocolsPerHandle)(EFI_HANDLE, EFI_GUID*** Protocols, size_t* Count);
  EFI_STATUS(*LocateHandleBuffer)
  (EFI_LOCATE_SEARCH_TYPE, const EFI_GUID*, void* Key, size_t* Count, EFI_HANDLE** Buffer);
  EFI_STATUS (*LocateProtocol)(const EFI_GUID*, void* Registration, void** Interface);
  EFI_STATUS (*InstallMultipleProtocolInterfaces)(EFI_HANDLE*, ...);
  EFI_STATUS (*UninstallMultipleProtocolInterfaces)(EFI_HANDLE, ...);
  EFI_STATUS (*CalculateCrc32)(const void* Data, size_t Size, uint32_t* Crc32);
  void (*CopyMem)(void* Destination, const void* Source, size_t Length);
  void (*SetMem)(void* Buffer, size_t Size, uint8_t Value);
  EFI_STATUS(*CreateEventEx)
  (uint32_t Type, EFI_TPL, EFI_EVENT_NOTIFY, void* Context, const EFI_GUID* Group, EFI_EVENT* Event);
};
static_assert(sizeof(EFI_BOOT_SERVICES) == 376);

struct EFI_RUNTIME_SERVICES {
  EFI_TABLE_HEADER Hdr;
  EFI_STATUS (*GetTime)(EFI_TIME* Time, void* Capabilities);
  EFI_STATUS (*SetTime)(const EFI_TIME* Time);
  EFI_STATUS (*GetWakeupTime)(bool* Enabled, bool* Pending, EFI_TIME* Time);
  EFI_STATUS (*SetWakeupTime)(bool Enable, const EFI_TIME* Time);
  void* SetVirtualAddressMap;
  void* ConvertPointer;
  EFI_STATUS (*GetVariable)(const char16_t* Name, const EFI_GUID*, uint32_t* Attributes, size_t* Size, void* Data);
  EFI_STATUS (*GetNextVariableName)(size_t* NameSize, char16_t* Name, EFI_GUID*);
  EFI_STATUS (*SetVariable)(const char16_t* Name, const EFI_GUID*, uint32_t Attributes, size_t Size, const void* Data);
  void* GetNextHighMonotonicCount;
  void (*ResetSystem)(EFI_RESET_TYPE, EFI_STATUS, size_t DataSize, const void* Data);
  void* UpdateCapsule;
  void* QueryCapsuleCapabilities;
  EFI_STATUS (*QueryVariableInfo)(uint32_t Attributes, uint64_t* StoreSize, uint64_t* Remaining, uint64_t* Largest);
};
static_assert(sizeof(EFI_RUNTIME_SERVICES) == 136);

struct EFI_CONFIGURATION_TABLE {
  EFI_GUID VendorGuid;
  void* VendorTable;
};

struct EFI_SYSTEM_TABLE {
  EFI_TABLE_HEADER Hdr;
  const char16_t* FirmwareVendor;
  uint32_t FirmwareRevision;
  EFI_HANDLE ConsoleInHandle;
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* ConIn;
  EFI_HANDLE ConsoleOutHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* ConOut;
  EFI_HANDLE StandardErrorHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* StdErr;
  EFI_RUNTIME_SERVICES* RuntimeServices;
  EFI_BOOT_SERVICES* BootServices;
  size_t NumberOfTableEntries;
  EFI_CONFIGURATION_TABLE* ConfigurationTable;
};
static_assert(sizeof(EFI_SYSTEM_TABLE) == 120);

inline EFI_HANDLE gImageHandle;
inline EFI_SYSTEM_TABLE* gST;
inline EFI_BOOT_SERVICES* gBS;
inline EFI_RUNTIME_SERVICES* gRT;

inline void KeepServiceTables(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
  gImageHandle = image;
  gST = system_table;
  gBS = system_table->BootServices;
  gRT = system_table->RuntimeServices;
}
