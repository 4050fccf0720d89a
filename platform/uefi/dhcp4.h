// The firmware's DHCP client. Only one instance on a card can be configured at a time.
#pragma once

#include "platform/uefi/network.h"

enum EFI_DHCP4_STATE : uint32_t { Dhcp4Stopped, Dhcp4Init, Dhcp4Selecting, Dhcp4Requesting, Dhcp4Bound };

struct EFI_DHCP4_CONFIG_DATA {
  uint32_t DiscoverTryCount;
  uint32_t* DiscoverTimeout;
  uint32_t RequestTryCount;
  uint32_t* RequestTimeout;
  EFI_IPv4_ADDRESS ClientAddress;
  void* Dhcp4Callback;
  void* CallbackContext;
  uint32_t OptionCount;
  const uint8_t* const* OptionList;  // Each as on the wire: code, length, data.
};

struct EFI_DHCP4_MODE_DATA {
  EFI_DHCP4_STATE State;
  EFI_DHCP4_CONFIG_DATA ConfigData;
  EFI_IPv4_ADDRESS ClientAddress;
  EFI_MAC_ADDRESS ClientMacAddress;
  EFI_IPv4_ADDRESS ServerAddress;
  EFI_IPv4_ADDRESS RouterAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t LeaseTime;
  void* ReplyPacket;
};
static_assert(sizeof(EFI_DHCP4_CONFIG_DATA) == 72 && sizeof(EFI_DHCP4_MODE_DATA) == 144);

struct EFI_DHCP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("8A219718-4EF5-4761-91C8-C0F04BDA9E56");
  static constexpr EFI_GUID kServiceGuid = Guid("9D9A39D8-BD42-4A73-A4D5-8EE94BE11380");
  using This = EFI_DHCP4_PROTOCOL*;

  EFI_STATUS (*GetModeData)(This, EFI_DHCP4_MODE_DATA*);
  EFI_STATUS (*Configure)(This, const EFI_DHCP4_CONFIG_DATA*);
  EFI_STATUS (*Start)(This, EFI_EVENT Completion);
  void* RenewRebind;
  void* Release;
  EFI_STATUS (*Stop)(This);
};
