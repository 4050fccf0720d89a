// ACPI tables, and the protocol that publishes them.
#pragma once

#include "platform/uefi/types.h"

#pragma pack(push, 1)

struct EFI_ACPI_DESCRIPTION_HEADER {
  char Signature[4];
  uint32_t Length;
  uint8_t Revision;
  uint8_t Checksum;
  char OemId[6];
  char OemTableId[8];
  uint32_t OemRevision;
  char CreatorId[4];
  uint32_t CreatorRevision;
};
static_assert(sizeof(EFI_ACPI_DESCRIPTION_HEADER) == 36);

// The boot graphics resource table.
struct EFI_ACPI_BGRT {
  static constexpr uint8_t kDisplayed = 0x01;

  EFI_ACPI_DESCRIPTION_HEADER Header;
  uint16_t Version;
  uint8_t Status;
  uint8_t ImageType;  // 0 is a BMP file
  uint64_t ImageAddress;
  uint32_t ImageOffsetX;
  uint32_t ImageOffsetY;
};
static_assert(sizeof(EFI_ACPI_BGRT) == 56);

#pragma pack(pop)

struct EFI_ACPI_TABLE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("FFE06BDD-6107-46A6-7BB2-5A9C7EC5275C");
  using This = EFI_ACPI_TABLE_PROTOCOL*;

  // Publishes a copy of the table.
  EFI_STATUS (*InstallAcpiTable)(This, const void* Table, size_t Size, size_t* Key);
  EFI_STATUS (*UninstallAcpiTable)(This, size_t Key);
};
