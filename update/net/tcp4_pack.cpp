#include "update/net/tcp4_pack.h"

#include <algorithm>

namespace {

constexpr uint16_t kHttpPort = 80;
// TCP itself would wait for ever on a server that keeps the connection and says nothing.
constexpr uint64_t kIdleLimit = 30 * kTimerSecond;

constexpr ChildTexts kChildTexts = {
    "Locate Tcp4 Binding Protocol\n",
    "Locate Tcp4 Binding Protocol Fail\n",
    "Create Tcp Instance\n",
    "Create Tcp Instance Fail\n",
    "Open Tcp Protocol\n",
    "Open Tcp Protocol Fail\n",
};

constexpr EFI_TCP4_OPTION kOptions = {
    .ReceiveBufferSize = 0xFFFF,
    .SendBufferSize = 0xFFFF,
    .MaxSynBackLog = 5,
    .ConnectionTimeout = 15,
    .DataRetries = 12,
    .FinTimeout = 2,
    .TimeWaitTimeout = 1,
    .KeepAliveProbes = 6,
    .KeepAliveTime = 7200,
    .KeepAliveInterval = 30,
    .EnableNagle = true,
};

}  // namespace

EFI_STATUS Tcp4pack::Tcp4OpenChild(EFI_HANDLE device, EFI_HANDLE agent) {
  return tcp_.Open(device, agent, kChildTexts);
}

EFI_STATUS Tcp4pack::Tcp4CloseChild() { return tcp_.Close("Tcp"); }

EFI_STATUS Tcp4pack::InitializeInstanceData() {
  transmit_token_.TxData = &transmit_data_;
  receive_token_.RxData = &receive_data_;
  EFI_STATUS status = connected_.Create(connect_token_.Event);
  if (!EFI_ERROR(status)) status = transmitted_.Create(transmit_token_.Event);
  if (!EFI_ERROR(status)) status = received_.Create(receive_token_.Event);
  if (!EFI_ERROR(status)) status = closed_.Create(close_token_.Event);
  return Logged(status, "InitializeInstanceData() error, close events\n");
}

EFI_STATUS Tcp4pack::Tcp4Configure(const EFI_IPv4_ADDRESS& server) {
  EFI_TCP4_OPTION options = kOptions;
  const EFI_TCP4_CONFIG_DATA config = {
      .TimeToLive = 128,
      .AccessPoint = {.StationAddress = station_,
                      .SubnetMask = subnet_mask_,
                      .RemoteAddress = server,
                      .RemotePort = kHttpPort,
                      .ActiveFlag = true},
      .ControlOption = &options,
  };
  DebugPrint("RemoteAddr = %a \nRemotePort = %d\n", AddressText(server), kHttpPort);
  return Logged(tcp_->Configure(tcp_.get(), &config), "TCP Configure Fail\n");
}

EFI_STATUS Tcp4pack::HTTPAddRoutes(const EFI_IP4_IPCONFIG_DATA& info) {
  DebugPrint("HTTP Route\n");
  return AddRoutes(tcp_.get(), info, "TCP Add Route Fail, Status = %r\n");
}

EFI_STATUS Tcp4pack::Connect() {
  connected_.Clear();
  EFI_STATUS status = tcp_->Connect(tcp_.get(), &connect_token_);
  if (EFI_ERROR(status)) return Logged(status, "Connect to Server Fail\n");
  DebugPrint("Tcp4->Connect success\n");
  status = Await(connected_);
  return Logged(EFI_ERROR(status) ? status : connect_token_.Status, "Connect to Flag Fail=%r\n");
}

EFI_STATUS Tcp4pack::HttpTransmit(std::string_view request) {
  if (!tcp_) return EFI_NOT_STARTED;
  if (request.size() >= request_.size()) return EFI_BAD_BUFFER_SIZE;
  std::ranges::copy(request, request_.begin());
  const uint32_t length = request.size();
  transmit_data_ = {.Push = true, .DataLength = length, .FragmentCount = 1, .FragmentTable = {{length, &request_}}};
  transmit_token_.Status = EFI_NOT_READY;
  DebugPrint("TransferData = %a\nTcp4pack->TxData.DataLength = %d\n", request, length);

  transmitted_.Clear();
  const EFI_STATUS status = tcp_->Transmit(tcp_.get(), &transmit_token_);
  DebugPrint("HttpTransmit Status = %r\n", status);
  if (EFI_ERROR(status) || !transmitted_.IsDone()) return status;
  DebugPrint("Tcp4pack->TxFlag set\nTcp4pack->TransmitToken.CompletionToken.Status = %X\n", transmit_token_.Status);
  return transmit_token_.Status;
}

EFI_STATUS Tcp4pack::Receive(ByteSpan& segment, void (*while_waiting)()) {
  if (!tcp_) return EFI_NOT_STARTED;
  receive_data_ = {.DataLength = kSegmentSize, .FragmentCount = 1, .FragmentTable = {{kSegmentSize, &segment_}}};
  receive_token_.Status = EFI_NOT_READY;
  received_.Clear();

  EFI_STATUS status = tcp_->Receive(tcp_.get(), &receive_token_);
  if (EFI_ERROR(status)) return Logged(status, "HTTP Receive Fail: %r\n");
  // Data that is always ready must not keep the caller from its turn.
  if (while_waiting) while_waiting();
  status = Await(received_, while_waiting);
  if (!EFI_ERROR(status)) status = receive_token_.Status;
  segment = std::span(segment_).first(EFI_ERROR(status) ? 0 : std::min(receive_data_.DataLength, kSegmentSize));
  return status == EFI_CONNECTION_FIN ? status : Logged(status, "Fail6\n");
}

EFI_STATUS Tcp4pack::Disconnect() {
  if (!tcp_) return EFI_NOT_STARTED;
  closed_.Clear();
  EFI_STATUS status = tcp_->Close(tcp_.get(), &close_token_);
  if (EFI_ERROR(status)) return Logged(status, "Pelor: close Cmd Tcp4 fail1\n");
  status = Await(closed_);
  if (!EFI_ERROR(status)) status = close_token_.Status;
  return EFI_ERROR(status) ? Logged(status, "Pelor: close Cmd Tcp4 fail2\n") : Tcp4CloseChild();
}

bool Tcp4pack::IsEstablished() {
  if (!tcp_) return false;
  tcp_->Poll(tcp_.get());
  EFI_TCP4_CONNECTION_STATE state = Tcp4StateClosed;
  const EFI_STATUS status = tcp_->GetModeData(tcp_.get(), &state, nullptr, nullptr, nullptr, nullptr);
  DebugPrint("Tcp4 state = %d, Status = %r\n", static_cast<int>(state), status);
  return !EFI_ERROR(status) && state == Tcp4StateEstablished;
}

EFI_STATUS Tcp4pack::Await(const Completion& completion, void (*while_waiting)()) {
  const EFI_STATUS status = completion.Await(kIdleLimit, [&] {
    tcp_->Poll(tcp_.get());
    if (while_waiting) while_waiting();
  });
  if (EFI_ERROR(status)) Tcp4CloseChild();
  return status;
}
