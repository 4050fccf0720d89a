// Files on a volume, and devices that load one file.
#pragma once

#include "platform/uefi/types.h"

struct EFI_DEVICE_PATH_PROTOCOL;

inline constexpr uint64_t EFI_FILE_MODE_READ = 1;
inline constexpr uint64_t EFI_FILE_MODE_WRITE = 2;
inline constexpr uint64_t EFI_FILE_MODE_CREATE = uint64_t{1} << 63;

inline constexpr uint64_t EFI_FILE_READ_ONLY = 0x01;
inline constexpr uint64_t EFI_FILE_DIRECTORY = 0x10;
inline constexpr uint64_t EFI_FILE_ARCHIVE = 0x20;

struct EFI_FILE_PROTOCOL {
  using This = EFI_FILE_PROTOCOL*;

  uint64_t Revision;
  EFI_STATUS (*Open)(This, EFI_FILE_PROTOCOL** File, const char16_t* Name, uint64_t Mode, uint64_t Attributes);
  EFI_STATUS (*Close)(This);
  EFI_STATUS (*Delete)(This);
  EFI_STATUS (*Read)(This, size_t* Size, void* Buffer);
  EFI_STATUS (*Write)(This, size_t* Size, const void* Buffer);
  EFI_STATUS (*GetPosition)(This, uint64_t* Position);
  EFI_STATUS (*SetPosition)(This, uint64_t Position);
  EFI_STATUS (*GetInfo)(This, const EFI_GUID* Type, size_t* Size, void* Buffer);
  EFI_STATUS (*SetInfo)(This, const EFI_GUID* Type, size_t Size, const void* Buffer);
  EFI_STATUS (*Flush)(This);
};

// The file's name follows, with its terminator.
struct EFI_FILE_INFO {
  static constexpr EFI_GUID kGuid = Guid("09576E92-6D3F-11D2-8E39-00A0C969723B");

  uint64_t Size;
  uint64_t FileSize;
  uint64_t PhysicalSize;
  EFI_TIME CreateTime;
  EFI_TIME LastAccessTime;
  EFI_TIME ModificationTime;
  uint64_t Attribute;
};
static_assert(sizeof(EFI_FILE_INFO) == 80);

struct EFI_FILE_SYSTEM_INFO {
  static constexpr EFI_GUID kGuid = Guid("09576E93-6D3F-11D2-8E39-00A0C969723B");

  uint64_t Size;
  bool ReadOnly;
  uint64_t VolumeSize;
  uint64_t FreeSpace;
  uint32_t BlockSize;
  char16_t VolumeLabel[1];  // Runs on to its terminator.
};
static_assert(offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel) == 36);

struct EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("964E5B22-6459-11D2-8E39-00A0C969723B");

  uint64_t Revision;
  EFI_STATUS (*OpenVolume)(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* This, EFI_FILE_PROTOCOL** Root);
};

struct EFI_LOAD_FILE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("56EC3091-954C-11D2-8E3F-00A0C969723B");

  EFI_STATUS(*LoadFile)
  (EFI_LOAD_FILE_PROTOCOL* This, const EFI_DEVICE_PATH_PROTOCOL*, bool BootPolicy, size_t* Size, void* Buffer);
};
