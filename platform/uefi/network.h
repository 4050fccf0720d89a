// What the network protocols share: addresses, routes, fragments and the service binding that makes their instances.
#pragma once

#include <array>

#include "platform/uefi/types.h"

inline constexpr EFI_STATUS EFI_CONNECTION_FIN = kEfiErrorBit | 104;
inline constexpr EFI_STATUS EFI_CONNECTION_RESET = kEfiErrorBit | 105;
inline constexpr EFI_STATUS EFI_CONNECTION_REFUSED = kEfiErrorBit | 106;

using EthernetAddress = std::array<uint8_t, 6>;

struct EFI_MAC_ADDRESS {
  EthernetAddress Ethernet;
  uint8_t Padding[26];
};
static_assert(sizeof(EFI_MAC_ADDRESS) == 32);

struct EFI_IPv4_ADDRESS {
  uint8_t Addr[4];

  constexpr bool operator==(const EFI_IPv4_ADDRESS&) const = default;
  constexpr bool IsZero() const { return *this == EFI_IPv4_ADDRESS{}; }
};

struct EFI_IP4_ROUTE_TABLE {
  EFI_IPv4_ADDRESS SubnetAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  EFI_IPv4_ADDRESS GatewayAddress;
};

struct EFI_IP4_IPCONFIG_DATA {
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t RouteTableSize;
  EFI_IP4_ROUTE_TABLE* RouteTable;
};
static_assert(sizeof(EFI_IP4_ROUTE_TABLE) == 12 && sizeof(EFI_IP4_IPCONFIG_DATA) == 24);

// The fragment descriptors of the managed network, UDP4 and TCP4 are all alike.
struct NETWORK_FRAGMENT {
  uint32_t FragmentLength;
  void* FragmentBuffer;
};

// Each protocol names its own binding in `kServiceGuid`.
struct EFI_SERVICE_BINDING_PROTOCOL {
  EFI_STATUS (*CreateChild)(EFI_SERVICE_BINDING_PROTOCOL* This, EFI_HANDLE* Child);
  EFI_STATUS (*DestroyChild)(EFI_SERVICE_BINDING_PROTOCOL* This, EFI_HANDLE Child);
};

// None of its members is called.
struct EFI_IP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("41D94CD2-35B6-455A-8258-D4E51334AADD");
  static constexpr EFI_GUID kServiceGuid = Guid("C51711E7-B4BF-404A-BFB8-0A048EF1FFE4");
};
