#include "update/net/protocols.h"

#include "platform/base/debug.h"
#include "platform/uefi/dhcp4.h"
#include "update/net/cable.h"
#include "update/net/dns.h"
#include "update/net/download.h"
#include "update/net/http.h"
#include "update/net/pppoe.h"

namespace {

template <typename Service>
EFI_STATUS ListDevices(size_t* count, EFI_HANDLE** handles, std::string_view failure_text) {
  const EFI_STATUS status = gBS->LocateHandleBuffer(ByProtocol, &Service::kServiceGuid, nullptr, count, handles);
  if (EFI_ERROR(status)) DebugPrint(failure_text, status);
  return status;
}

KORU_CABLE_PROTOCOL gCable = {
    .DeviceHandle =
        [](auto*, size_t* count, EFI_HANDLE** handles) {
          return ListDevices<EFI_DHCP4_PROTOCOL>(count, handles, "Locate Handle Buffer support Ip4 Config2 = %r\n");
        },
    .Start = Cable_Init,
    // The firmware keeps the lease, and the next start finds it.
    .Stop = [](auto*) { return EFI_SUCCESS; },
};

KORU_PPPOE_PROTOCOL gPppoe = {
    .DeviceHandle =
        [](auto*, size_t* count, EFI_HANDLE** handles) {
          return ListDevices<EFI_MANAGED_NETWORK_PROTOCOL>(count, handles, "Error: Locate Handle Buffer = %r\n");
        },
    .PPPOEInit = PPPOEInit,
    .Discovery = [](auto*, PPPOEService* service) { return service->Discovery(); },
    .Session = [](auto*, PPPOEService* service, auto* local, auto* dns) { return service->Session(*local, *dns); },
    .PPPOE_Stop = [](auto*, PPPOEService* service) { return service->PPPOE_Stop(); },
};

KORU_DNS_PROTOCOL gDns = {
    .DNSDeviceHandle =
        [](auto*, size_t* count, EFI_HANDLE** handles) {
          return ListDevices<EFI_UDP4_PROTOCOL>(count, handles, "DNS : Locate Handle Buffer = %r\n");
        },
    .DNSInit = DNSInit,
    .DNSConnect = DNSConnect,
    .GetIPbyName = DNS_GetIPbyName,
    .DNS_GetIdxIPbyName = DNS_GetIdxIPbyName,
};

KORU_HTTP_PROTOCOL gHttp = {
    .DeviceHandle =
        [](auto*, size_t* count, EFI_HANDLE** handles) {
          return ListDevices<EFI_TCP4_PROTOCOL>(count, handles, "Locate Handle Buffer = %r\n");
        },
    .StrToIPv4 = StrToIPv4,
    .HTTPInit = HTTPInit,
    .HTTPConnect = HTTPConnect,
    .GET_Idx = GET_Idx,
    .HTTPDisconnect = HTTPDisconnect,
};

KORU_DOWNLOAD_PROTOCOL gDownload = {
    .Download_File = Download_File,
    .GetDownloadProgress = GetDownloadProgress,
    .FileNames = gStg2BackupFileNames1,
};

EFI_HANDLE gHandle;

EFI_STATUS Install() {
  const EFI_STATUS status =
      gBS->InstallMultipleProtocolInterfaces(&gHandle, &gDns.kGuid, &gDns, &gHttp.kGuid, &gHttp, &gPppoe.kGuid, &gPppoe,
                                             &gCable.kGuid, &gCable, &gDownload.kGuid, &gDownload, nullptr);
  if (EFI_ERROR(status)) gHandle = nullptr;
  gCable.ImageHandle = gPppoe.ImageHandle = gDns.ImageHandle = gHttp.ImageHandle = gImageHandle;
  gPppoe.ControllerHandle = gDns.ControllerHandle = gHttp.ControllerHandle = gHandle;
  return status;
}

template <typename Protocol>
EFI_STATUS Open(Protocol*& opened) {
  auto open = [&](uint32_t attributes) {
    return gBS->OpenProtocol(gHandle, &Protocol::kGuid, reinterpret_cast<void**>(&opened), gImageHandle, gHandle,
                             attributes);
  };
  const EFI_STATUS status = open(EFI_OPEN_PROTOCOL_BY_DRIVER);
  // An earlier attempt has it open. Not every firmware hands the interface out along with that status.
  return status == EFI_ALREADY_STARTED ? open(EFI_OPEN_PROTOCOL_GET_PROTOCOL) : status;
}

}  // namespace

EFI_STATUS InstallUpdateNetworkProtocols(UpdateNetworkProtocols& opened) {
  EFI_STATUS status = gHandle ? EFI_SUCCESS : Install();
  if (!EFI_ERROR(status)) status = Open(opened.dns);
  if (!EFI_ERROR(status)) status = Open(opened.http);
  if (!EFI_ERROR(status)) status = Open(opened.pppoe);
  if (!EFI_ERROR(status)) status = Open(opened.cable);
  if (!EFI_ERROR(status)) status = Open(opened.download);
  return status;
}
