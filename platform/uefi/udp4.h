// UDP over IPv4. Ports are in the processor's byte order.
#pragma once

#include "platform/uefi/network.h"

struct EFI_UDP4_CONFIG_DATA {
  bool AcceptBroadcast;
  bool AcceptPromiscuous;
  bool AcceptAnyPort;
  bool AllowDuplicatePort;
  uint8_t TypeOfService;
  uint8_t TimeToLive;
  bool DoNotFragment;
  uint32_t ReceiveTimeout;
  uint32_t TransmitTimeout;
  bool UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint16_t StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  uint16_t RemotePort;
};
static_assert(sizeof(EFI_UDP4_CONFIG_DATA) == 36);

struct EFI_UDP4_SESSION_DATA {
  EFI_IPv4_ADDRESS SourceAddress;
  uint16_t SourcePort;
  EFI_IPv4_ADDRESS DestinationAddress;
  uint16_t DestinationPort;
};

struct EFI_UDP4_TRANSMIT_DATA {
  EFI_UDP4_SESSION_DATA* UdpSessionData;
  EFI_IPv4_ADDRESS* GatewayAddress;
  uint32_t DataLength;
  uint32_t FragmentCount;
  NETWORK_FRAGMENT FragmentTable[1];
};

struct EFI_UDP4_RECEIVE_DATA {
  EFI_TIME TimeStamp;
  EFI_EVENT RecycleSignal;
  EFI_UDP4_SESSION_DATA UdpSession;
  uint32_t DataLength;
  uint32_t FragmentCount;
  NETWORK_FRAGMENT FragmentTable[1];  // Runs on to the count.
};
static_assert(sizeof(EFI_UDP4_TRANSMIT_DATA) == 40 && sizeof(EFI_UDP4_RECEIVE_DATA) == 64);

struct EFI_UDP4_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
  union {
    EFI_UDP4_RECEIVE_DATA* RxData;
    EFI_UDP4_TRANSMIT_DATA* TxData;
  };
};

struct EFI_UDP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("3AD9DF29-4501-478D-B1F8-7F7FE70E50F3");
  static constexpr EFI_GUID kServiceGuid = Guid("83F01464-99BD-45E5-B383-AF6305D8E9E6");
  using This = EFI_UDP4_PROTOCOL*;

  EFI_STATUS (*GetModeData)(This, EFI_UDP4_CONFIG_DATA*, void* Ip4Mode, void* MnpConfig, void* SnpMode);
  EFI_STATUS (*Configure)(This, const EFI_UDP4_CONFIG_DATA*);
  void* Groups;
  EFI_STATUS(*Routes)
  (This, bool Delete, const EFI_IPv4_ADDRESS* Subnet, const EFI_IPv4_ADDRESS* Mask, const EFI_IPv4_ADDRESS* Gateway);
  EFI_STATUS (*Transmit)(This, EFI_UDP4_COMPLETION_TOKEN*);
  EFI_STATUS (*Receive)(This, EFI_UDP4_COMPLETION_TOKEN*);
  EFI_STATUS (*Cancel)(This, EFI_UDP4_COMPLETION_TOKEN*);
  EFI_STATUS (*Poll)(This);
};
