#include "update/connection.h"

#include <algorithm>

#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/uefi/request_variables.h"
#include "resources/build_settings.h"
#include "update/net/dns.h"
#include "update/net/http.h"
#include "update/net/pppoe.h"

namespace {

constexpr EFI_IPv4_ADDRESS kPublicDnsServer = {8, 8, 8, 8};
constexpr EFI_IPv4_ADDRESS kHostMask = {255, 255, 255, 255};
constexpr int kDnsRetries = 2;
constexpr size_t kMaxDownloadPathLength = 99;

struct UpdateServer {
  const char* host;
  const char* index_folder;
};

// The factory's test mode, which is also what a board without the variable is in.
constexpr uint8_t kFactoryTestMode = 1;

UpdateServer ChooseServer() {
  const auto mode = GetVariableAs<uint8_t>(u"FTMActiveFlag", kKoruVariableGuid).value_or(kFactoryTestMode);
  const bool factory = mode == kFactoryTestMode;
  return factory ? UpdateServer{kUploadHost, "/AM4/private/"} : UpdateServer{kDownloadHost, "/Z2/"};
}

UpdateNetworkProtocols gProtocols;
std::string gLastFailure;

// A rejected DNS answer, which is only a warning, comes back as an error.
EFI_STATUS Noted(EFI_STATUS status, const char* step) {
  if (status == kDnsRejected) status = EFI_NOT_FOUND;
  if (EFI_ERROR(status)) {
    gLastFailure = Format("%a = %r", step, status);
    DebugPrint("%a\n", gLastFailure);
  }
  return status;
}

template <typename... Arguments>
std::nullopt_t Refused(const char* reason, const Arguments&... arguments) {
  DebugPrint(reason, arguments...);
  return std::nullopt;
}

struct DeviceList {
  template <typename Protocol, typename Member>
  DeviceList(Protocol* protocol, Member list, const char* step) {
    status = Noted(list(protocol, &count, Out(handles)), step);
    if (EFI_ERROR(status)) count = 0;
  }

  // Null beyond the list, which the Connect members refuse.
  EFI_HANDLE operator[](size_t index) const { return index < count ? handles[index] : nullptr; }
  // Nothing tells which of three or more devices has the cable, so only the first of those is used.
  size_t Candidates() const { return count == 2 ? 2 : 1; }

  size_t count = 0;
  PoolPtr<EFI_HANDLE[]> handles;
  EFI_STATUS status;
};

// Deleting it takes everything down again.
class Connection {
 public:
  ~Connection();

  EFI_STATUS Open(const ConnectionRequest& request);

  bool LinkHasEnded() const { return pppoe_ && pppoe_->HasEnded(); }

  const UpdateServer server = ChooseServer();

 private:
  EFI_STATUS StartDhcp();
  EFI_STATUS StartPppoe(const ConnectionRequest& request);
  EFI_STATUS DialPppoe(EFI_HANDLE device);
  void StopPppoe();
  EFI_STATUS OpenWithFixedAddresses(const ConnectionRequest& request);
  EFI_STATUS ReachServer();
  EFI_STATUS ResolveServer();
  EFI_STATUS ConnectHttp();

  ConnectionType type_ = ConnectionType::None;
  size_t device_ = 0;
  EFI_IP4_IPCONFIG_DATA addresses_{};
  EFI_IP4_ROUTE_TABLE route_{};
  EFI_IPv4_ADDRESS dns_server_{};
  ConfigPtr pppoe_config_;
  std::unique_ptr<PPPOEService> pppoe_;
  std::unique_ptr<HTTPptr> http_;
};

// Set while online.
std::unique_ptr<Connection> gConnection;

Connection::~Connection() {
  gProtocols.http->Connection = gProtocols.download->Connection = nullptr;
  // The server is told while there still is a link.
  http_.reset();
  StopPppoe();
  if (type_ == ConnectionType::Dhcp) gProtocols.cable->Stop(gProtocols.cable);
}

EFI_STATUS Connection::Open(const ConnectionRequest& request) {
  type_ = request.type;
  if (type_ == ConnectionType::FixedIp) return OpenWithFixedAddresses(request);
  const EFI_STATUS status = type_ == ConnectionType::Dhcp ? StartDhcp() : StartPppoe(request);
  return EFI_ERROR(status) ? status : ReachServer();
}

EFI_STATUS Connection::StartDhcp() {
  KORU_CABLE_PROTOCOL* cable = gProtocols.cable;
  const DeviceList devices(cable, cable->DeviceHandle, "korucable->DeviceHandle");
  if (EFI_ERROR(devices.status)) return devices.status;

  EFI_STATUS status;
  do {
    status = Noted(cable->Start(cable, devices[device_], &addresses_), "korucable->Start");
  } while (EFI_ERROR(status) && ++device_ < devices.Candidates());
  if (EFI_ERROR(status)) return status;

  route_ = *PoolPtr<EFI_IP4_ROUTE_TABLE>(std::exchange(addresses_.RouteTable, &route_));
  dns_server_ = kPublicDnsServer;
  return status;
}

EFI_STATUS Connection::StartPppoe(const ConnectionRequest& request) {
  if (!pppoe_config_.SetLogin(request.account, request.password)) {
    return Noted(EFI_INVALID_PARAMETER, "korupppoe->PPPOEInit");
  }
  const DeviceList devices(gProtocols.pppoe, gProtocols.pppoe->DeviceHandle, "korupppoe->DeviceHandle");
  if (EFI_ERROR(devices.status)) return devices.status;

  EFI_STATUS status;
  do {
    status = DialPppoe(devices[device_]);
  } while (EFI_ERROR(status) && ++device_ < devices.Candidates());
  addresses_.SubnetMask = kHostMask;
  return status;
}

EFI_STATUS Connection::DialPppoe(EFI_HANDLE device) {
  StopPppoe();
  KORU_PPPOE_PROTOCOL* pppoe = gProtocols.pppoe;
  EFI_STATUS status = pppoe->PPPOEInit(pppoe, device, Out(pppoe_), &pppoe_config_);
  if (EFI_ERROR(status)) return Noted(status, "korupppoe->PPPOEInit");
  status = pppoe->Discovery(pppoe, pppoe_.get());
  if (EFI_ERROR(status)) return Noted(status, "korupppoe->Discovery");
  status = pppoe->Session(pppoe, pppoe_.get(), &addresses_.StationAddress, &dns_server_);
  if (EFI_ERROR(status)) return Noted(status, "korupppoe->Session");
  gCarrierLink = pppoe_.get();
  return status;
}

void Connection::StopPppoe() {
  if (gCarrierLink == pppoe_.get()) gCarrierLink = nullptr;
  if (pppoe_) gProtocols.pppoe->PPPOE_Stop(gProtocols.pppoe, pppoe_.get());
  pppoe_.reset();
}

// There is no link to bring up, so only the server's answer shows which device is the right one.
EFI_STATUS Connection::OpenWithFixedAddresses(const ConnectionRequest& request) {
  route_.GatewayAddress = request.gateway;
  addresses_ = {request.station, request.subnet_mask, 1, &route_};
  dns_server_ = request.dns_server;
  const EFI_STATUS status = ReachServer();
  if (!EFI_ERROR(status) || CountNetworkDevices() != 2) return status;
  device_ = 1;
  return ReachServer();
}

EFI_STATUS Connection::ReachServer() {
  const EFI_STATUS status = ResolveServer();
  return EFI_ERROR(status) ? status : ConnectHttp();
}

EFI_STATUS Connection::ResolveServer() {
  KORU_DNS_PROTOCOL* dns = gProtocols.dns;
  const DeviceList devices(dns, dns->DNSDeviceHandle, "korudns->DNSDeviceHandle");
  if (EFI_ERROR(devices.status)) return devices.status;

  gDnsStationAddress = addresses_.StationAddress;
  // Without a server of its own, as from a peer that names none, the link is given the public one at once.
  gDnsServerAddress = dns_server_.IsZero() ? kPublicDnsServer : dns_server_;
  for (int retries = 0;; ++retries) {
    std::unique_ptr<DNSptr> client;
    EFI_STATUS status = dns->DNSInit(dns, Out(client), &addresses_.SubnetMask);
    if (EFI_ERROR(status)) return Noted(status, "korudns->DNSInit");
    status = dns->DNSConnect(dns, devices[device_], pppoe_ ? nullptr : &addresses_, client.get());
    if (EFI_ERROR(status)) return Noted(status, "korudns->DNSConnect");
    status = Noted(dns->GetIPbyName(dns, client.get(), server.host), "korudns->GetIPbyName");
    if (status != EFI_TIMEOUT || retries == kDnsRetries) return status;
    gDnsServerAddress = kPublicDnsServer;
  }
}

EFI_STATUS Connection::ConnectHttp() {
  KORU_HTTP_PROTOCOL* http = gProtocols.http;
  const DeviceList devices(http, http->DeviceHandle, "koruhttp->DeviceHandle");
  if (EFI_ERROR(devices.status)) return devices.status;

  EFI_STATUS status = http->HTTPInit(http, Out(http_), &addresses_.StationAddress, &addresses_.SubnetMask);
  if (EFI_ERROR(status)) return Noted(status, "koruhttp->HTTPInit");
  status = http->HTTPConnect(http, devices[device_], pppoe_ ? nullptr : &addresses_, http_.get());
  if (EFI_ERROR(status)) return Noted(status, "koruhttp->HTTPConnect");
  http->Connection = gProtocols.download->Connection = http_.get();
  return status;
}

// The index says nothing of the length, but the update keeps a path of at most kMaxDownloadPathLength characters.
std::optional<std::string> DownloadPath(const IdexDataptr& record) {
  if (record.rom_name.empty()) return Refused("Index: its newest file has no name\n");
  std::u16string path = record.rom_path + u'/' + record.rom_name;
  std::ranges::replace(path, u'\\', u'/');
  const std::string bytes(path.begin(), path.end());
  if (bytes.size() > kMaxDownloadPathLength) {
    return Refused("Index: the path of its newest file has %u characters, more than the %u that the update takes\n",
                   bytes.size(), kMaxDownloadPathLength);
  }
  if (!IsRequestWord(bytes)) return Refused("Index: the path of its newest file cannot be asked for\n");
  return bytes;
}

}  // namespace

size_t CountNetworkDevices() { return LocateHandles(EFI_UDP4_PROTOCOL::kServiceGuid).size(); }

EFI_STATUS ConnectUpdateServer(const ConnectionRequest& request) {
  StopUpdateLink();
  gLastFailure.clear();
  if (request.type == ConnectionType::None) return EFI_INVALID_PARAMETER;
  EFI_STATUS status = InstallUpdateNetworkProtocols(gProtocols);
  if (EFI_ERROR(status)) return status;

  auto connection = std::make_unique<Connection>();
  status = connection->Open(request);
  if (!EFI_ERROR(status)) gConnection = std::move(connection);
  return status;
}

bool IsUpdateOnline() { return gConnection && !gConnection->LinkHasEnded(); }

bool HasUpdateLinkEnded() { return gConnection && gConnection->LinkHasEnded(); }

void StopUpdateLink() { gConnection.reset(); }

const std::string& LastConnectionFailure() { return gLastFailure; }

std::optional<UpdateOffer> FetchNewestUpdate(std::string_view board_model) {
  if (!gConnection) return std::nullopt;
  const UpdateServer& server = gConnection->server;
  std::string index_path = Format("/pub/KORU/mb/idx%a%a.idx", server.index_folder, board_model);
  std::ranges::replace(index_path, ' ', '-');
  KORU_HTTP_PROTOCOL* http = gProtocols.http;
  if (EFI_ERROR(http->GET_Idx(http, http->Connection, server.host, index_path.c_str()))) return std::nullopt;

  const IdexDataptr& newest = http->Connection->index.Newest();
  const auto path = DownloadPath(newest);
  if (!path) return std::nullopt;
  return UpdateOffer{newest.version, newest.rom_name, *path};
}

EFI_STATUS DownloadUpdate(const UpdateOffer& offer, Buffer& image, void (*while_waiting)()) {
  if (!gConnection) return EFI_NOT_STARTED;
  KORU_DOWNLOAD_PROTOCOL* download = gProtocols.download;
  HTTPptr& http = *download->Connection;
  const ScopedValue waiting(http.while_waiting, while_waiting);
  const EFI_STATUS status =
      download->Download_File(download, gConnection->server.host, offer.path.c_str(), true, true, nullptr, nullptr);
  http.zip = {};
  image = std::move(http.image);
  return status;
}

std::optional<uint32_t> DownloadPercent() {
  uint64_t expected = 0, received = 0;
  if (gConnection) gProtocols.download->GetDownloadProgress(gProtocols.download, &expected, &received);
  if (expected == 0) return std::nullopt;
  return received * 100 / expected;
}
