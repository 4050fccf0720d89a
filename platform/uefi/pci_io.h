// One PCI function, as far as its configuration space and its address go.
#pragma once

#include "platform/uefi/types.h"

enum EFI_PCI_IO_PROTOCOL_WIDTH : uint32_t { EfiPciIoWidthUint8, EfiPciIoWidthUint16, EfiPciIoWidthUint32 };

struct EFI_PCI_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("4CF5B200-68B8-4CA5-9EEC-B23E3F50029A");
  using This = EFI_PCI_IO_PROTOCOL*;

  void* MemoryAndPortAccess[6];
  struct {
    EFI_STATUS (*Read)(This, EFI_PCI_IO_PROTOCOL_WIDTH, uint32_t Offset, size_t Count, void* Buffer);
    EFI_STATUS (*Write)(This, EFI_PCI_IO_PROTOCOL_WIDTH, uint32_t Offset, size_t Count, const void* Buffer);
  } Pci;
  void* BusMastering[6];
  EFI_STATUS (*GetLocation)(This, size_t* Segment, size_t* Bus, size_t* Device, size_t* Function);
};
static_assert(offsetof(EFI_PCI_IO_PROTOCOL, GetLocation) == 14 * 8);
