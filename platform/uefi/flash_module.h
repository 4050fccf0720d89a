// What a board's flash module installs. The running firmware has one, and every update image carries its own.
#pragma once

#include "platform/uefi/types.h"

// The firmware file whose PE32 section is the module.
inline constexpr EFI_GUID kFlashModuleFile = Guid("97AF1D95-203C-42DE-8D6B-D13EB7E5A55A");

#pragma pack(push, 1)

// An update image may start with this. The size is the whole file's.
struct FIRMWARE_CAPSULE_HEADER {
  static constexpr EFI_GUID kGuid = Guid("4A3CA68B-7723-48FB-803D-578CC1FEC44D");

  EFI_GUID CapsuleGuid;
  uint32_t HeaderSize;
  uint32_t Flags;
  uint32_t CapsuleImageSize;
  uint16_t RomImageOffset;
};
static_assert(sizeof(FIRMWARE_CAPSULE_HEADER) == 30);

// Once an image is validated, the texts describe it.
struct KORU_FLASH_INFORMATION {
  uint8_t Reserved0[25];
  const char* VersionMajor;
  const char* VersionMinor;
  uint8_t Reserved41[8];
  const char* Date;
  uint8_t Reserved57[4];
  uint32_t* Flags;
  const uint32_t* Remaining;  // at its full value before Flash is called; it then counts down
  const char* Model;
  const char* Error;
};
static_assert(offsetof(KORU_FLASH_INFORMATION, Date) == 49 && offsetof(KORU_FLASH_INFORMATION, Flags) == 61 &&
              offsetof(KORU_FLASH_INFORMATION, Error) == 85);

#pragma pack(pop)

struct KORU_FLASH_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("87D4C966-0B3D-486B-8D53-E5D1C9D82E40");
  // What the caller puts into *Flags before each call, and passes as Mode.
  static constexpr uint32_t kUpdateFlags = 0x40101;
  static constexpr uint32_t kUpdateMode = 16;

  using Progress = int32_t (*)();
  // `Image` is the file's first byte, capsule header included. 0 is success.
  using Operation = int32_t (*)(const uint8_t* Image, Progress, uint32_t Mode);

  uint64_t Reserved;
  const KORU_FLASH_INFORMATION* Information;
  Operation Flash;
  Operation Validate;
};
static_assert(offsetof(KORU_FLASH_PROTOCOL, Validate) == 24);
