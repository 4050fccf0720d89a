// The five protocols through which the internet update reaches the network. They live on one handle.
//
// A record that an Init member returns is the caller's to delete, also after a failure; that ends all it has started.
#pragma once

#include "platform/uefi/network.h"

struct BackupFileName;
struct ConfigPtr;
struct DNSptr;
struct HTTPptr;
class PPPOEService;

struct KORU_CABLE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("AD5308BB-8507-4A42-A917-45370EDBCFFB");
  using This = KORU_CABLE_PROTOCOL*;

  EFI_HANDLE ImageHandle;
  EFI_STATUS (*DeviceHandle)(This, size_t* HandleCount, EFI_HANDLE** HandleBuffer);
  // The result's route table is a pool block for the caller to free.
  EFI_STATUS (*Start)(This, EFI_HANDLE Controller, EFI_IP4_IPCONFIG_DATA* Result);
  EFI_STATUS (*Stop)(This);
};

struct KORU_PPPOE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("22F737C9-F55B-4DAF-AC4E-D75EB60FE65A");
  using This = KORU_PPPOE_PROTOCOL*;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ControllerHandle;
  EFI_STATUS (*DeviceHandle)(This, size_t* HandleCount, EFI_HANDLE** HandleBuffer);
  // The configuration must outlive the service.
  EFI_STATUS (*PPPOEInit)(This, EFI_HANDLE Controller, PPPOEService** Service, ConfigPtr* Config);
  EFI_STATUS (*Discovery)(This, PPPOEService*);
  EFI_STATUS (*Session)(This, PPPOEService*, EFI_IPv4_ADDRESS* LocalAddress, EFI_IPv4_ADDRESS* DnsServer);
  EFI_STATUS (*PPPOE_Stop)(This, PPPOEService*);
};

struct KORU_DNS_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("523E5D4F-0EEA-44E3-9513-D15B92D20F96");
  using This = KORU_DNS_PROTOCOL*;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ControllerHandle;
  EFI_STATUS (*DNSDeviceHandle)(This, size_t* HandleCount, EFI_HANDLE** HandleBuffer);
  EFI_STATUS (*DNSInit)(This, DNSptr** Dns, const EFI_IPv4_ADDRESS* SubnetMask);
  EFI_STATUS (*DNSConnect)(This, EFI_HANDLE Controller, const EFI_IP4_IPCONFIG_DATA* RouteInfo, DNSptr*);
  // Only EFI_SUCCESS means that an address was stored: see kDnsRejected.
  EFI_STATUS (*GetIPbyName)(This, DNSptr*, const char* HostName);
  EFI_STATUS (*DNS_GetIdxIPbyName)(This, DNSptr*);
};

struct KORU_HTTP_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("91B026B9-6411-4E82-8426-3AB17C27FC56");
  using This = KORU_HTTP_PROTOCOL*;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ControllerHandle;
  HTTPptr* Connection;
  EFI_STATUS (*DeviceHandle)(This, size_t* HandleCount, EFI_HANDLE** HandleBuffer);
  EFI_STATUS (*StrToIPv4)(const char16_t* Text, uint8_t* Address);
  EFI_STATUS (*HTTPInit)(This, HTTPptr** Http, const EFI_IPv4_ADDRESS* Station, const EFI_IPv4_ADDRESS* SubnetMask);
  EFI_STATUS (*HTTPConnect)(This, EFI_HANDLE Controller, const EFI_IP4_IPCONFIG_DATA* RouteInfo, HTTPptr*);
  EFI_STATUS (*GET_Idx)(This, HTTPptr*, const char* Host, const char* Path);
  void* Reserved;
  EFI_STATUS (*HTTPDisconnect)(This, HTTPptr*);
};

struct KORU_DOWNLOAD_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("F43B7AC1-F230-4037-B208-095D64858CB6");
  using This = KORU_DOWNLOAD_PROTOCOL*;

  HTTPptr* Connection;
  // The image belongs to the connection.
  EFI_STATUS(*Download_File)
  (This, const char* Host, const char* Path, bool Unzip, bool CopyToUsb, void** Image, size_t* ImageSize);
  EFI_STATUS (*GetDownloadProgress)(This, uint64_t* Expected, uint64_t* Received);
  BackupFileName* FileNames;
};

static_assert(sizeof(KORU_CABLE_PROTOCOL) == 32 && sizeof(KORU_PPPOE_PROTOCOL) == 56);
static_assert(sizeof(KORU_DNS_PROTOCOL) == 56 && sizeof(KORU_HTTP_PROTOCOL) == 80);
static_assert(sizeof(KORU_DOWNLOAD_PROTOCOL) == 32);

struct UpdateNetworkProtocols {
  KORU_CABLE_PROTOCOL* cable = nullptr;
  KORU_PPPOE_PROTOCOL* pppoe = nullptr;
  KORU_DNS_PROTOCOL* dns = nullptr;
  KORU_HTTP_PROTOCOL* http = nullptr;
  KORU_DOWNLOAD_PROTOCOL* download = nullptr;
};

// Installs the five unless they are installed, and opens them.
EFI_STATUS InstallUpdateNetworkProtocols(UpdateNetworkProtocols& opened);
