// Reading files and their sections from a firmware volume.
#pragma once

#include "platform/uefi/types.h"

inline constexpr uint8_t EFI_FV_FILETYPE_ALL = 0x00;
inline constexpr uint8_t EFI_FV_FILETYPE_RAW = 0x01;
inline constexpr uint8_t EFI_FV_FILETYPE_FREEFORM = 0x02;
inline constexpr uint8_t EFI_FV_FILETYPE_DRIVER = 0x07;
inline constexpr uint8_t EFI_FV_FILETYPE_APPLICATION = 0x09;
inline constexpr uint8_t EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE = 0x0B;

inline constexpr uint8_t EFI_SECTION_COMPRESSION = 0x01;
inline constexpr uint8_t EFI_SECTION_GUID_DEFINED = 0x02;
inline constexpr uint8_t EFI_SECTION_PE32 = 0x10;
inline constexpr uint8_t EFI_SECTION_USER_INTERFACE = 0x15;
inline constexpr uint8_t EFI_SECTION_FIRMWARE_VOLUME_IMAGE = 0x17;
inline constexpr uint8_t EFI_SECTION_FREEFORM_SUBTYPE_GUID = 0x18;
inline constexpr uint8_t EFI_SECTION_RAW = 0x19;

struct EFI_FIRMWARE_VOLUME2_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("220E73B6-6BDB-4413-8405-B974B108619A");
  using This = const EFI_FIRMWARE_VOLUME2_PROTOCOL*;

  void* GetVolumeAttributes;
  void* SetVolumeAttributes;
  // With *Buffer NULL, both readers allocate the result.
  EFI_STATUS(*ReadFile)
  (This, const EFI_GUID* Name, void** Buffer, size_t* Size, uint8_t* Type, uint32_t* Attributes,
   uint32_t* AuthenticationStatus);
  EFI_STATUS(*ReadSection)
  (This, const EFI_GUID* Name, uint8_t Type, size_t Instance, void** Buffer, size_t* Size,
   uint32_t* AuthenticationStatus);
  void* WriteFile;
  EFI_STATUS (*GetNextFile)(This, void* Key, uint8_t* Type, EFI_GUID* Name, uint32_t* Attributes, size_t* Size);
  uint32_t KeySize;
  EFI_HANDLE ParentHandle;
};
