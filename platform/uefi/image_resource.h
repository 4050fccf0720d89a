// The protocol through which the board hands out pictures (PNG, BMP or JPEG) by id. The data stays the protocol's.
#pragma once

#include <cstddef>

#include "platform/uefi/types.h"

// The package that holds the pictures of the graphical setup.
inline constexpr EFI_GUID GuiImagePackage = Guid("CC5840D2-D8EA-459E-BAF4-349AC710EBBE");

// No member takes a This pointer.
struct IMAGE_RESOURCE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("DE97C321-8C29-4AA7-8543-18F4C3949A18");

  void* Reserved[16];
  EFI_STATUS (*LoadPackage)(const EFI_GUID* Key);
  EFI_STATUS (*GetImage)(const EFI_GUID* Key, uint16_t ImageId, const void** Data, size_t* Size);
  EFI_STATUS (*ReleasePackage)(const EFI_GUID* Key);
  EFI_STATUS(*GetSubImage)
  (const EFI_GUID* Key, uint16_t ImageId, uint32_t Entry, int64_t Index, const void** Data, size_t* Size);
};
static_assert(offsetof(IMAGE_RESOURCE_PROTOCOL, GetImage) == 17 * 8);
static_assert(sizeof(IMAGE_RESOURCE_PROTOCOL) == 20 * 8);
