#include "update/net/pppoe_port.h"

namespace {

constexpr ChildTexts kMnpTexts = {
    .locate_failed = "Locate Mnp Service Binding Fail = %r\n",
    .creating = "Create Mnp Child Handle\n",
    .create_failed = "Create Mnp Child Fail= %r\n",
    .open_failed = "Open Mnp Protocol Fail= %r\n",
};

constexpr ChildTexts kDiscoveryTexts = {
    .locate_failed = "Locate Mnp Service Binding Fail = %r\n",
    .create_failed = "Create Mnp Child for Discovery Fail= %r\n",
    .open_failed = "Open Mnp Protocol for Discovery Fail= %r\n",
};

constexpr EFI_MANAGED_NETWORK_CONFIG_DATA ReceiveConfig(uint16_t ether_type) {
  return {.ProtocolTypeFilter = ether_type,
          .EnableUnicastReceive = true,
          .EnableBroadcastReceive = true,
          .FlushQueuesOnReset = true};
}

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
  device_ = device;
  agent_ = agent;
  EFI_STATUS status = mnp_.Open(device, agent, kMnpTexts);
  if (!EFI_ERROR(status)) status = ip4_.Open(device, agent, kIp4Texts);
  if (EFI_ERROR(status)) return status;
  DebugPrint("Include Mnp Configuration Table\n");
  status = PPPOEConfigureMnp(kEtherTypePppoeDiscovery);
  if (EFI_ERROR(status)) return Logged(status, "Include Mnp Configuration Table Fail = %r\n");
  return Logged(mnp_->GetModeData(mnp_.get(), nullptr, &mode_), "Get Underlayer Mode(SnpMode) Fail = %r\n");
}

EFI_STATUS PppoePort::PPPOEConfigureMnp(uint16_t ether_type) {
  const EFI_MANAGED_NETWORK_CONFIG_DATA config = ReceiveConfig(ether_type);
  return mnp_ ? mnp_->Configure(mnp_.get(), &config) : EFI_NOT_STARTED;
}

EFI_STATUS PppoePort::StartReceiving() {
  DebugPrint("PPPOE Pre Receive\n");
  if (!mnp_) return EFI_NOT_STARTED;
  return receiver_.Start(*this, mnp_.get());
}

EFI_STATUS PppoePort::ReceiveDiscoveryToo() {
  if (discovery_mnp_) return EFI_ALREADY_STARTED;
  EFI_STATUS status = discovery_mnp_.Open(device_, agent_, kDiscoveryTexts);
  const EFI_MANAGED_NETWORK_CONFIG_DATA config = ReceiveConfig(kEtherTypePppoeDiscovery);
  if (!EFI_ERROR(status)) status = discovery_mnp_->Configure(discovery_mnp_.get(), &config);
  if (!EFI_ERROR(status)) status = discovery_receiver_.Start(*this, discovery_mnp_.get());
  if (EFI_ERROR(status)) discovery_mnp_.Close();
  return status;
}

void PppoePort::StopReceiving() {
  receiver_.Stop();
  discovery_receiver_.Stop();
  if (discovery_mnp_) discovery_mnp_->Configure(discovery_mnp_.get(), nullptr);
  discovery_mnp_.Close();
}

EFI_STATUS PppoePort::Receiver::Start(PppoePort& owner, EFI_MANAGED_NETWORK_PROTOCOL* protocol) {
  if (event) return Logged(EFI_ALREADY_STARTED, "EFI ALREADY STARTED\n");
  port = &owner;
  mnp = protocol;
  event = ScopedEvent::Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, PPPOEFrameReceived, this);
  if (!event) return Logged(EFI_OUT_OF_RESOURCES, "EFI OUT OF RESOURCES\n");
  const EFI_STATUS status = Post();
  if (EFI_ERROR(status)) event.Close();
  return status;
}

void PppoePort::Receiver::Stop() {
  if (!event) return;
  mnp->Cancel(mnp, &token);
  // A frame may have arrived whose notification has not run yet.
  Recycle();
  event.Close();
}

EFI_STATUS PppoePort::Receiver::Post() {
  token = {event.get(), EFI_NOT_READY, {nullptr}};
  return mnp->Receive(mnp, &token);
}

void PppoePort::Receiver::Recycle() {
  const auto* data = std::exchange(token.RxData, nullptr);
  if (data && !EFI_ERROR(token.Status)) gBS->SignalEvent(data->RecycleEvent);
}

void PppoePort::PPPOEFrameReceived(EFI_EVENT, void* context) {
  auto& receiver = *static_cast<Receiver*>(context);
  const auto& token = receiver.token;
  DebugPrint("~~PPPOE Frame Received~~\n");
  if (EFI_ERROR(token.Status) || !token.RxData) return DebugPrint("Mnp error, Status=%r.\n", token.Status);
  receiver.port->Receive_PPPOE_Frame(*token.RxData);
  receiver.Recycle();
  receiver.Post();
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
