// The firmware's services for unpacking encapsulated sections.
#pragma once

#include "platform/uefi/types.h"

struct EFI_DECOMPRESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("D8117CFE-94A6-11D4-9A3A-0090273FC14D");
  using This = EFI_DECOMPRESS_PROTOCOL*;

  EFI_STATUS (*GetInfo)(This, const void* Source, uint32_t SourceSize, uint32_t* Size, uint32_t* ScratchSize);
  EFI_STATUS(*Decompress)
  (This, const void* Source, uint32_t SourceSize, void* Destination, uint32_t Size, void* Scratch,
   uint32_t ScratchSize);
};

// Installed under the definition GUID of the sections that it opens. The caller frees the output.
struct EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
  EFI_STATUS(*ExtractSection)
  (const EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL*, const void* Section, void** Output, size_t* OutputSize,
   uint32_t* AuthenticationStatus);
};

// What follows the common header of a GUID-defined section.
struct GUID_DEFINED_SECTION_FIELDS {
  EFI_GUID Definition;
  uint16_t DataOffset;  // from the section's start
  uint16_t Attributes;
};
static_assert(sizeof(GUID_DEFINED_SECTION_FIELDS) == 20);

// Its fields are followed by the CRC-32 of its data.
inline constexpr EFI_GUID kCrc32SectionGuid = Guid("FC1BCDB0-7D31-49AA-936A-A4600D9DD083");
inline constexpr EFI_GUID kLzmaSectionGuid = Guid("EE4E5898-3914-4259-9D6E-DC7BD79403CF");
inline constexpr EFI_GUID kLzmaX86SectionGuid = Guid("D42AE6BD-1352-4BFB-909A-CA72A6EAE889");
inline constexpr EFI_GUID kWideWindowSectionGuid = Guid("A31280AD-481E-41B6-95E8-127F4C984779");
