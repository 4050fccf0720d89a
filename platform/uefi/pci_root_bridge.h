// A PCI root bridge, as far as reading configuration space goes.
#pragma once

#include "platform/uefi/pci_io.h"

struct EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("2F707EBB-4A1A-11D4-9A38-0090273FC14D");
  using This = EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL*;

  // An address packs the bus, the device, the function and the register into a byte each.
  static constexpr unsigned kBusShift = 24, kDeviceShift = 16, kFunctionShift = 8;
  static constexpr uint64_t Address(uint8_t bus, uint8_t device, uint8_t function, uint8_t offset) {
    return uint64_t{bus} << kBusShift | device << kDeviceShift | function << kFunctionShift | offset;
  }

  EFI_HANDLE ParentHandle;
  void* MemoryAndPortAccess[6];
  struct {
    EFI_STATUS (*Read)(This, EFI_PCI_IO_PROTOCOL_WIDTH, uint64_t Address, size_t Count, void* Buffer);
    void* Write;
  } Pci;
};
static_assert(offsetof(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL, Pci) == 7 * 8);
