#include "update/net/cable.h"

#include "platform/uefi/dhcp4.h"
#include "update/net/transport.h"

namespace {

constexpr uint64_t kLeaseLimit = 11 * kTimerSecond;
constexpr size_t kPauseMicroseconds = 50'000;

enum Option : uint8_t { kSubnetMask = 1, kRouter = 3, kDnsServer = 6, kParameterRequestList = 55 };
constexpr uint8_t kParameterRequest[] = {kParameterRequestList, 3, kSubnetMask, kRouter, kDnsServer};
constexpr const uint8_t* kOptionList[] = {kParameterRequest};

constexpr ChildTexts kChildTexts = {
    .locate_failed = "Cable_Init create service child fail -%r!\n",
    .create_failed = "Cable_Init create service child fail -%r!\n",
    .open_failed = "Cable_Init open protocol fail -%r!\n",
};

// On success `mode` describes the lease.
EFI_STATUS AcquireLease(EFI_DHCP4_PROTOCOL* dhcp, EFI_DHCP4_MODE_DATA& mode) {
  EFI_DHCP4_CONFIG_DATA config = mode.ConfigData;
  config.OptionCount = std::size(kOptionList);
  config.OptionList = kOptionList;
  EFI_STATUS status = dhcp->Configure(dhcp, &config);
  if (EFI_ERROR(status)) return Logged(status, "Cable_Init DHCP configurature fail -%r!\n");

  Completion completion;
  EFI_EVENT event = nullptr;
  status = completion.Create(event);
  if (EFI_ERROR(status)) return Logged(status, "Cable_Init create event fail -%r!\n");
  // A client that is left running would signal the closed event, and refuse the next attempt.
  ScopeExit stop([dhcp] { dhcp->Stop(dhcp); });
  status = dhcp->Start(dhcp, event);
  if (EFI_ERROR(status)) return Logged(status, "Cable_Init start fail -%r!\n");
  status = completion.Await(kLeaseLimit, [] { gBS->Stall(kPauseMicroseconds); });
  if (EFI_ERROR(status)) return Logged(status, "Cable_Init timeout fail -%r!\n");

  status = dhcp->GetModeData(dhcp, &mode);
  if (EFI_ERROR(status)) return status;
  if (mode.State != Dhcp4Bound) return EFI_NO_MAPPING;
  stop.Cancel();
  return EFI_SUCCESS;
}

EFI_STATUS ReportLease(const EFI_DHCP4_MODE_DATA& lease, EFI_IP4_IPCONFIG_DATA& result) {
  Buffer route = Buffer::CopyOf(BytesOf(EFI_IP4_ROUTE_TABLE{.GatewayAddress = lease.RouterAddress}));
  if (!route) return EFI_OUT_OF_RESOURCES;
  result = {lease.ClientAddress, lease.SubnetMask, 1, reinterpret_cast<EFI_IP4_ROUTE_TABLE*>(route.Release())};
  DebugPrint("Cable_Init start success:\n    %a\n    %a\n    %a\n", AddressText(lease.ClientAddress),
             AddressText(lease.SubnetMask), AddressText(lease.RouterAddress));
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS Cable_Init(KORU_CABLE_PROTOCOL* self, EFI_HANDLE controller, EFI_IP4_IPCONFIG_DATA* result) {
  if (!self || !controller || !result) return Logged(EFI_INVALID_PARAMETER, "Cable_Init invalid parameters!\n");
  ServiceChild<EFI_DHCP4_PROTOCOL> dhcp;
  EFI_STATUS status = dhcp.Open(controller, self->ImageHandle, kChildTexts);
  EFI_DHCP4_MODE_DATA mode{};
  if (!EFI_ERROR(status)) status = dhcp->GetModeData(dhcp.get(), &mode);
  if (EFI_ERROR(status)) return status;

  if (mode.State == Dhcp4Bound) {
    DebugPrint("Cable_Init DHCP already complete!\n");
  } else {
    status = AcquireLease(dhcp.get(), mode);
  }
  return EFI_ERROR(status) ? status : ReportLease(mode, *result);
}
