// TCP over IPv4. Ports are in the processor's byte order, times in seconds.
#pragma once

#include "platform/uefi/network.h"

struct EFI_TCP4_ACCESS_POINT {
  bool UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint16_t StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  uint16_t RemotePort;
  bool ActiveFlag;
};

struct EFI_TCP4_OPTION {
  uint32_t ReceiveBufferSize;
  uint32_t SendBufferSize;
  uint32_t MaxSynBackLog;
  uint32_t ConnectionTimeout;
  uint32_t DataRetries;
  uint32_t FinTimeout;
  uint32_t TimeWaitTimeout;
  uint32_t KeepAliveProbes;
  uint32_t KeepAliveTime;
  uint32_t KeepAliveInterval;
  bool EnableNagle;
  bool EnableTimeStamp;
  bool EnableWindowScaling;
  bool EnableSelectiveAck;
  bool EnablePathMtuDiscovery;
};

struct EFI_TCP4_CONFIG_DATA {
  uint8_t TypeOfService;
  uint8_t TimeToLive;
  EFI_TCP4_ACCESS_POINT AccessPoint;
  EFI_TCP4_OPTION* ControlOption;
};
static_assert(sizeof(EFI_TCP4_OPTION) == 48 && sizeof(EFI_TCP4_CONFIG_DATA) == 32);

struct EFI_TCP4_RECEIVE_DATA {
  bool UrgentFlag;
  uint32_t DataLength;
  uint32_t FragmentCount;
  NETWORK_FRAGMENT FragmentTable[1];
};

struct EFI_TCP4_TRANSMIT_DATA {
  bool Push;
  bool Urgent;
  uint32_t DataLength;
  uint32_t FragmentCount;
  NETWORK_FRAGMENT FragmentTable[1];
};
static_assert(sizeof(EFI_TCP4_RECEIVE_DATA) == 32 && sizeof(EFI_TCP4_TRANSMIT_DATA) == 32);

struct EFI_TCP4_CONNECTION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
};

struct EFI_TCP4_IO_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
  union {
    EFI_TCP4_RECEIVE_DATA* RxData;
    EFI_TCP4_TRANSMIT_DATA* TxData;
  };
};

struct EFI_TCP4_CLOSE_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
  bool AbortOnClose;
};

enum EFI_TCP4_CONNECTION_STATE : uint32_t {
  Tcp4StateClosed,
  Tcp4StateListen,
  Tcp4StateSynSent,
  Tcp4StateSynReceived,
  Tcp4StateEstablished,
  Tcp4StateFinWait1,
  Tcp4StateFinWait2,
  Tcp4StateClosing,
  Tcp4StateTimeWait,
  Tcp4StateCloseWait,
  Tcp4StateLastAck,
};

struct EFI_TCP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("65530BC7-A359-410F-B010-5AADC7EC2B62");
  static constexpr EFI_GUID kServiceGuid = Guid("00720665-67EB-4A99-BAF7-D3C33A1C7CC9");
  using This = EFI_TCP4_PROTOCOL*;

  EFI_STATUS (*GetModeData)(This, EFI_TCP4_CONNECTION_STATE*, EFI_TCP4_CONFIG_DATA*, void* Ip4, void* Mnp, void* Snp);
  EFI_STATUS (*Configure)(This, const EFI_TCP4_CONFIG_DATA*);
  EFI_STATUS(*Routes)
  (This, bool Delete, const EFI_IPv4_ADDRESS* Subnet, const EFI_IPv4_ADDRESS* Mask, const EFI_IPv4_ADDRESS* Gateway);
  EFI_STATUS (*Connect)(This, EFI_TCP4_CONNECTION_TOKEN*);
  void* Accept;
  EFI_STATUS (*Transmit)(This, EFI_TCP4_IO_TOKEN*);
  EFI_STATUS (*Receive)(This, EFI_TCP4_IO_TOKEN*);
  EFI_STATUS (*Close)(This, EFI_TCP4_CLOSE_TOKEN*);
  void* Cancel;
  EFI_STATUS (*Poll)(This);
};
