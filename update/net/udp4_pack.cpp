#include "update/net/udp4_pack.h"

#include <algorithm>

namespace {

constexpr uint16_t kDnsPort = 53;
constexpr uint64_t kWaitLimit = 10 * kTimerSecond;
constexpr uint32_t kMaxDatagramSize = 512;

constexpr ChildTexts kChildTexts = {
    "Locate Udp4 Binding Protocol\n",
    "Locate Udp4 Binding Protocol Fail\n",
    "Create Udp Instance\n",
    "Create Udp Instance Fail\n",
    "Open Udp Protocol\n",
    "Open Udp Protocol Fail Status = %r\n",
};

}  // namespace

Udp4pack::Udp4pack(const EFI_IPv4_ADDRESS& station, const EFI_IPv4_ADDRESS& subnet_mask, const EFI_IPv4_ADDRESS& server)
    : config_{.AcceptBroadcast = true,
              .AllowDuplicatePort = true,
              .TimeToLive = 64,
              .StationAddress = station,
              .SubnetMask = subnet_mask,
              .RemoteAddress = server,
              .RemotePort = kDnsPort} {}

EFI_STATUS Udp4pack::Udp4OpenChild(EFI_HANDLE device, EFI_HANDLE agent) {
  const EFI_STATUS status = udp_.Open(device, agent, kChildTexts);
  if (udp_.Handle()) DebugPrint("Udp4pack->UdpInstanceHandle=%x\n", udp_.Handle());
  return status;
}

EFI_STATUS Udp4pack::Udp4CloseChild() { return udp_.Close("Udp"); }

EFI_STATUS Udp4pack::Udp4InitializeInstanceData() {
  EFI_STATUS status =
      Logged(transmitted_.Create(transmit_token_.Event), "CreateEvent TransmitCallback error, Status = %r\n");
  if (!EFI_ERROR(status)) {
    status = Logged(received_.Create(receive_token_.Event), "CreateEvent ReceiveCallback error, Status = %r\n");
  }
  return Logged(status, "InitializeInstanceData() error, close events\n");
}

EFI_STATUS Udp4pack::Udp4Configure() {
  session_ = {config_.StationAddress, 0, config_.RemoteAddress, kDnsPort};
  DebugPrint("SubnetMask = %a \n", AddressText(config_.SubnetMask));
  return Logged(udp_->Configure(udp_.get(), &config_), "UDP Configure Fail\n");
}

EFI_STATUS Udp4pack::DNSAddRoutes(const EFI_IP4_IPCONFIG_DATA& info) {
  DebugPrint("DNS Route\n");
  return AddRoutes(udp_.get(), info, "Udp Add Route Fail, Status = %r\n");
}

EFI_STATUS Udp4pack::ReadStationPort() {
  const EFI_STATUS status = udp_->GetModeData(udp_.get(), &config_, nullptr, nullptr, nullptr);
  session_.SourcePort = config_.StationPort;
  DebugPrint("DNSptr->Udp4CfgData->StationPort=%d\n", config_.StationPort);
  return status;
}

EFI_STATUS Udp4pack::DNSTransmit(ByteSpan data) {
  if (!udp_) return EFI_NOT_STARTED;
  DebugPrint("DNS TransferData = %a\n", HexDump(data));
  const uint32_t length = data.size();
  transmit_data_ = {&session_, nullptr, length, 1, {{length, const_cast<uint8_t*>(data.data())}}};
  transmit_token_.TxData = &transmit_data_;
  transmit_token_.Status = EFI_NOT_READY;
  transmitted_.Clear();

  EFI_STATUS status = udp_->Transmit(udp_.get(), &transmit_token_);
  if (!EFI_ERROR(status)) status = Await(transmitted_, transmit_token_);
  if (EFI_ERROR(status)) return status;
  DebugPrint("Udp4Pack->TxFlag set\nUdp4Pack->TransmitToken.Status = %r\n", transmit_token_.Status);
  return transmit_token_.Status;
}

EFI_STATUS Udp4pack::UDPReceive() {
  if (!udp_) return EFI_NOT_STARTED;
  DebugPrint("UDPReceive()\n");
  receive_token_.RxData = nullptr;
  receive_token_.Status = EFI_NOT_READY;
  received_.Clear();

  EFI_STATUS status = udp_->Receive(udp_.get(), &receive_token_);
  if (EFI_ERROR(status)) return Logged(status, "DNSReceive failed: %r\n");
  status = Await(received_, receive_token_);
  DebugPrint("Udp4pack->ReceiveToken.Status = %r\n", receive_token_.Status);
  return status;
}

EFI_STATUS Udp4pack::TakeDatagram(Buffer& datagram) {
  if (EFI_ERROR(receive_token_.Status)) return receive_token_.Status;
  const EFI_UDP4_RECEIVE_DATA* data = std::exchange(receive_token_.RxData, nullptr);
  if (!data) return EFI_NOT_READY;
  const ScopeExit recycle([data] { gBS->SignalEvent(data->RecycleSignal); });

  datagram = Buffer::Allocate(std::min(data->DataLength, kMaxDatagramSize));
  if (!datagram) return EFI_OUT_OF_RESOURCES;
  uint8_t* next = datagram.begin();
  for (const NETWORK_FRAGMENT& fragment : std::span(+data->FragmentTable, data->FragmentCount)) {
    const size_t length = std::min<size_t>(fragment.FragmentLength, datagram.end() - next);
    next = std::copy_n(static_cast<const uint8_t*>(fragment.FragmentBuffer), length, next);
  }
  return EFI_SUCCESS;
}

EFI_STATUS Udp4pack::Await(const Completion& completion, EFI_UDP4_COMPLETION_TOKEN& token) {
  const EFI_STATUS status = completion.Await(kWaitLimit, [this] { udp_->Poll(udp_.get()); });
  if (EFI_ERROR(status)) {
    udp_->Cancel(udp_.get(), &token);
    // An answer may have slipped in before that, and its buffer must go back.
    Buffer late;
    TakeDatagram(late);
    Udp4CloseChild();
  }
  return status;
}
