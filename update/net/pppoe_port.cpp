#include "update/net/pppoe_port.h"

namespace {

constexpr ChildTexts kMnpTexts = {
    .locate_failed = "Locate Mnp Service Binding Fail = %r\n",
    .creating = "Create Mnp Child Handle\n",
    .create_failed = "Create Mnp Child Fail= %r\n",
    .open_failed = "Open Mnp Protocol Fail= %r\n",
};

constexpr ChildTexts kIp4Texts = {
    .locate_failed = "Locate Ip Service Binding Protocol Fail= %r\n",
    .create_failed = "Create Ip Child Handle Fail = %r\n",
    .open_failed = "Open Ip Protocol Fail= %r\n",
};

}  // namespace

PppoePort::~PppoePort() {
  const ScopedTpl callback(TPL_CALLBACK);
  StopReceiving();
  if (mnp_) mnp_->Configure(mnp_.get(), nullptr);
  transmissions_.clear();
}

EFI_STATUS PppoePort::Open(EFI_HANDLE device, EFI_HANDLE agent) {
  EFI_STATUS status = mnp_.Open(device, agent, kMnpTexts);
  if (!EFI_ERROR(status)) status = ip4_.Open(device, agent, kIp4Texts);
  if (EFI_ERROR(status)) return status;
  DebugPrint("Include Mnp Configuration Table\n");
  status = PPPOEConfigureMnp(kEtherTypePppoeDiscovery);
  if (EFI_ERROR(status)) return Logged(status, "Include Mnp Configuration Table Fail = %r\n");
  return Logged(mnp_->GetModeData(mnp_.get(), nullptr, &mode_), "Get Underlayer Mode(SnpMode) Fail = %r\n");
}

EFI_STATUS PppoePort::PPPOEConfigureMnp(uint16_t ether_type) {
  const EFI_MANAGED_NETWORK_CONFIG_DATA config = {.ProtocolTypeFilter = ether_type,
                                                  .EnableUnicastReceive = true,
                                                  .EnableBroadcastReceive = true,
                                                  .FlushQueuesOnReset = true};
  return mnp_ ? mnp_->Configure(mnp_.get(), &config) : EFI_NOT_STARTED;
}

EFI_STATUS PppoePort::StartReceiving() {
  DebugPrint("PPPOE Pre Receive\n");
  if (receive_event_) return Logged(EFI_ALREADY_STARTED, "EFI ALREADY STARTED\n");
  receive_event_ = ScopedEvent::Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, PPPOEFrameReceived, this);
  if (!receive_event_) return Logged(EFI_OUT_OF_RESOURCES, "EFI OUT OF RESOURCES\n");
  const EFI_STATUS status = PostReceive();
  if (EFI_ERROR(status)) receive_event_.Close();
  return status;
}

void PppoePort::StopReceiving() {
  if (!receive_event_) return;
  mnp_->Cancel(mnp_.get(), &receive_token_);
  // A frame may have arrived whose notification has not run yet.
  Recycle();
  receive_event_.Close();
}

EFI_STATUS PppoePort::PostReceive() {
  receive_token_ = {receive_event_.get(), EFI_NOT_READY, {nullptr}};
  return mnp_->Receive(mnp_.get(), &receive_token_);
}

void PppoePort::Recycle() {
  const auto* data = std::exchange(receive_token_.RxData, nullptr);
  if (data && !EFI_ERROR(receive_token_.Status)) gBS->SignalEvent(data->RecycleEvent);
}

void PppoePort::PPPOEFrameReceived(EFI_EVENT, void* context) {
  auto& port = *static_cast<PppoePort*>(context);
  const auto& token = port.receive_token_;
  DebugPrint("~~PPPOE Frame Received~~\n");
  if (EFI_ERROR(token.Status) || !token.RxData) return DebugPrint("Mnp error, Status=%r.\n", token.Status);
  port.Receive_PPPOE_Frame(*token.RxData);
  port.Recycle();
  port.PostReceive();
}

void PppoePort::Receive_PPPOE_Frame(const EFI_MANAGED_NETWORK_RECEIVE_DATA& data) {
  DebugPrint("PPPOE Input Frame\n");
  PppoeFrame frame{*data.DestinationAddress, *data.SourceAddress, data.ProtocolType};
  if (!frame.PPPOECheckHeader({data.PacketData, data.DataLength})) return;
  frame.Log("Receive_PPPOE_Frame");
  listener_.OnFrame(frame);
}

EFI_STATUS PppoePort::PPPOE_Send_Frame(const PppoeFrame& frame) {
  frame.Log("PPPOE_Send_Frame");
  Transmission& sending = transmissions_.emplace_back();
  ScopeExit drop([this] { transmissions_.pop_back(); });
  sending.port = this;
  frame.WriteTo(sending.frame);
  if (sending.frame.Overflowed()) return EFI_BAD_BUFFER_SIZE;
  sending.event = ScopedEvent::Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, PPPOEFrameSentNotify, &sending);
  if (!sending.event) return Logged(EFI_OUT_OF_RESOURCES, "Create Event Fail\n");

  // Without addresses here, the frame is sent with the header that it has.
  const uint32_t length = sending.frame.size();
  sending.data = {.DataLength = length - mode_.MediaHeaderSize,
                  .HeaderLength = static_cast<uint16_t>(mode_.MediaHeaderSize),
                  .FragmentCount = 1,
                  .FragmentTable = {{length, sending.frame.data()}}};
  sending.token = {sending.event.get(), EFI_NOT_READY, {.TxData = &sending.data}};
  const EFI_STATUS status = mnp_->Transmit(mnp_.get(), &sending.token);
  if (!EFI_ERROR(status)) drop.Cancel();
  return Logged(status, "Mnp Transmit Fail\n");
}

void PppoePort::PPPOEFrameSentNotify(EFI_EVENT, void* context) {
  auto& transmissions = static_cast<Transmission*>(context)->port->transmissions_;
  transmissions.remove_if([context](const Transmission& sent) { return &sent == context; });
}
