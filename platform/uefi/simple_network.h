// A network card's own driver.
#pragma once

#include "platform/uefi/network.h"

struct EFI_SIMPLE_NETWORK_MODE {
  uint32_t State;
  uint32_t HwAddressSize;
  uint32_t MediaHeaderSize;
  uint32_t MaxPacketSize;
  uint32_t NvRamSize;
  uint32_t NvRamAccessSize;
  uint32_t ReceiveFilterMask;
  uint32_t ReceiveFilterSetting;
  uint32_t MaxMCastFilterCount;
  uint32_t MCastFilterCount;
  EFI_MAC_ADDRESS MCastFilter[16];
  EFI_MAC_ADDRESS CurrentAddress;
  EFI_MAC_ADDRESS BroadcastAddress;
  EFI_MAC_ADDRESS PermanentAddress;
  uint8_t IfType;
  bool MacAddressChangeable;
  bool MultipleTxSupported;
  bool MediaPresentSupported;
  bool MediaPresent;
};
static_assert(sizeof(EFI_SIMPLE_NETWORK_MODE) == 656);

struct EFI_SIMPLE_NETWORK_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("A19832B9-AC25-11D3-9A2D-0090273FC14D");
  using This = EFI_SIMPLE_NETWORK_PROTOCOL*;

  uint64_t Revision;
  void* Management[10];  // Start to NvData
  EFI_STATUS (*GetStatus)(This, uint32_t* InterruptStatus, void** SentBuffer);
  EFI_STATUS(*Transmit)
  (This, size_t HeaderSize, size_t Size, void* Buffer, EFI_MAC_ADDRESS* Source, EFI_MAC_ADDRESS* Destination,
   uint16_t* Protocol);
  EFI_STATUS(*Receive)
  (This, size_t* HeaderSize, size_t* Size, void* Buffer, EFI_MAC_ADDRESS* Source, EFI_MAC_ADDRESS* Destination,
   uint16_t* Protocol);
  EFI_EVENT WaitForPacket;
  EFI_SIMPLE_NETWORK_MODE* Mode;
};
static_assert(sizeof(EFI_SIMPLE_NETWORK_PROTOCOL) == 128);
