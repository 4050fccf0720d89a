#include "update/net/pppoe.h"

#include "platform/base/protocol.h"

namespace {

constexpr int kMaxRetries = 5;
// Each stage gives up by itself. This ends a peer that keeps starting over.
constexpr uint64_t kSessionLimit = 60 * kTimerSecond;
constexpr size_t kPauseMicroseconds = 10'000;

KoruPppoeData gPppoeData;

template <typename... Arguments>
bool Refuse(std::string_view reason, const Arguments&... arguments) {
  DebugPrint(reason, arguments...);
  return false;
}

// The condition is tested with the notify functions held off.
template <typename Condition>
void PauseUntil(Condition condition) {
  for (;; gBS->Stall(kPauseMicroseconds)) {
    const ScopedTpl callback(TPL_CALLBACK);
    if (condition()) return;
  }
}

EFI_STATUS ReportFailure(PppPhase phase) {
  switch (phase) {
    case PppPhase::Pap:
      return Logged(EFI_INVALID_PARAMETER, "PAP_FAIL\n");
    case PppPhase::Chap:
      return Logged(EFI_INVALID_PARAMETER, "CHAP_FAIL\n");
    case PppPhase::Ipcp:
      return Logged(EFI_UNSUPPORTED, "IPCP_FAIL\n");
    default:
      return Logged(EFI_UNSUPPORTED, "LCP_FAIL\n");
  }
}

}  // namespace

EFI_STATUS PPPOEInit(KORU_PPPOE_PROTOCOL* self, EFI_HANDLE controller, PPPOEService** service, ConfigPtr* config) {
  DebugPrint("PPPOE Start\n");
  if (!controller) return EFI_INVALID_PARAMETER;
  *service = new PPPOEService(self->ImageHandle, *config);
  EFI_STATUS status = (*service)->PPPOEEnvironmentInit(controller);
  if (EFI_ERROR(status)) return Logged(status, "PPPOE Environment Init Fail = %r\n");
  DebugPrint("PPP Environment Init\nInit Event Start\n");
  status = (*service)->StartTimer();
  if (EFI_ERROR(status)) return Logged(status, "Init create Callback event = %r\n");
  DebugPrint("PPPOE Environment Success\n");
  return status;
}

PPPOEService::PPPOEService(EFI_HANDLE image_handle, const ConfigPtr& config)
    : image_handle_(image_handle), config_(config), ppp_(*this, config), port_(*this) {}

EFI_STATUS PPPOEService::PPPOEEnvironmentInit(EFI_HANDLE controller) {
  DebugPrint("PPPOE Environment Init\n");
  const EFI_STATUS status = port_.Open(controller, image_handle_);
  if (EFI_ERROR(status)) return status;
  DebugPrint("Init PPPOE Configuratrion Table\nConfigPtr->Login_Name = %a\n", config_.Login_Name.data());
  DebugPrint("Init PPPOE Address\nEnd init environment\n");
  return status;
}

EFI_STATUS PPPOEService::StartTimer() {
  auto notify = [](EFI_EVENT, void* self) { static_cast<PPPOEService*>(self)->PPPOETimerHandler(); };
  timer_ = ScopedEvent::Create(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, this);
  if (!timer_) return Logged(EFI_OUT_OF_RESOURCES, "CreateEvent() = %r\n");
  const EFI_STATUS status = gBS->SetTimer(timer_.get(), TimerPeriodic, PPPService::kTickPeriod);
  if (EFI_ERROR(status)) timer_.Close();
  return Logged(status, "Set Timer Error, %r\n");
}

EFI_STATUS PPPOEService::Discovery() {
  DebugPrint("PPPOE Discovery Phase\n");
  // Only the timer ends the wait.
  if (!timer_) return EFI_NOT_STARTED;
  {
    const ScopedTpl callback(TPL_CALLBACK);
    const EFI_STATUS status = port_.StartReceiving();
    if (EFI_ERROR(status)) return status;
    PPPOEState = State::PadiSent;
    retries_ = 0;
    requested_service_ = config_.service_name;
    PPPOESendPADI();
  }
  PauseUntil([this] { return PPPOEState != State::PadiSent && PPPOEState != State::PadrSent; });
  return PPPOEState == State::InSession ? EFI_SUCCESS : Logged(EFI_UNSUPPORTED, "Discovery fail\n");
}

EFI_STATUS PPPOEService::Session(EFI_IPv4_ADDRESS& local_address, EFI_IPv4_ADDRESS& dns_server) {
  DebugPrint("PPPOE Session Phase start\n");
  if (PPPOEState != State::InSession) return EFI_NOT_READY;
  const ScopedEvent limit = ScopedEvent::Timer(TimerRelative, kSessionLimit);
  if (!limit) return EFI_OUT_OF_RESOURCES;
  {
    const ScopedTpl callback(TPL_CALLBACK);
    ppp_.Start();
  }
  PauseUntil([&] {
    return ppp_.IsUp() || ppp_.FailedPhase() != PppPhase::None || PPPOEState != State::InSession || limit.IsSignaled();
  });

  const ScopedTpl callback(TPL_CALLBACK);
  if (ppp_.FailedPhase() != PppPhase::None) return ReportFailure(ppp_.FailedPhase());
  if (!ppp_.IsUp() || PPPOEState != State::InSession) return ReportFailure(ppp_.Phase());
  local_address = ppp_.Ipcp().LocalAddress();
  dns_server = ppp_.Ipcp().PrimaryDns();
  DebugPrint("!!PPP Connect IpConfig!!\n");
  return Logged(PublishPppoeData(), "Init_MnpConfig = %r\n");
}

EFI_STATUS PPPOEService::PPPOE_Stop() {
  const ScopedTpl callback(TPL_CALLBACK);
  DebugPrint("PPPOE_Stop start\n");
  if (auto* data = LocateProtocol<KoruPppoeData>()) data->Active = 0;
  const EFI_STATUS status = Logged(port_.PPPOEConfigureMnp(kEtherTypePppoeDiscovery), "Change Discovery Mode = %r\n");
  DebugPrint("PPPOE Stop\n");
  PPPOETerminate();
  port_.StopReceiving();
  timer_.Close();
  return status;
}

bool PPPOEService::HasEnded() const {
  const ScopedTpl callback(TPL_CALLBACK);
  return PPPOEState != State::InSession || ppp_.FailedPhase() != PppPhase::None;
}

void PPPOEService::PPPOETerminate() {
  DebugPrint("PPPOETerminate\n");
  if (PPPOEState == State::Idle) return DebugPrint("PPPOE Current State is IDLE\n");
  if (PPPOEState == State::InSession) PPPOESendPADT(session_id_);
  PPPOEState = State::Idle;
  DebugPrint("PPPOEState set to IDLE\n");
  ac_name_.clear();
  ac_cookie_.clear();
}

EFI_STATUS PPPOEService::PublishPppoeData() {
  auto* installed = LocateProtocol<KoruPppoeData>();
  KoruPppoeData& data = installed ? *installed : gPppoeData;
  data = {.Active = 1,
          .ClientAddress = port_.Address(),
          .ServerAddress = concentrator_,
          .EtherType = kEtherTypePppoeSession,
          .VersionType = kPppoeVersionType,
          .Code = kSessionData,
          .SessionId = {static_cast<uint8_t>(session_id_ >> 8), static_cast<uint8_t>(session_id_)},
          .PppProtocol = kPppProtocolIp};
  for (const auto& [name, mac] : {std::pair("Client", data.ClientAddress), std::pair("Server", data.ServerAddress)}) {
    DebugPrint("IpConfigPtr->%aAddress = %X %X %X %X %X %X\n", name, mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
  }
  if (installed) return EFI_SUCCESS;
  EFI_HANDLE handle = image_handle_;
  const EFI_STATUS status = InstallProtocol(handle, &data);
  DebugPrint("KoruPppoeData InstallProtocolInterface Status=%r\n", status);
  return status;
}

void PPPOEService::PPPOETimerHandler() {
  if (PPPOEState == State::PadiSent || PPPOEState == State::PadrSent) return RepeatRequest();
  if (PPPOEState == State::InSession) return ppp_.Tick();
  // A state in which the timer has nothing to do lasts until PPPOE_Stop, which may be long after a PADT.
  if (std::exchange(idle_state_told_, PPPOEState) == PPPOEState) return;
  DebugPrint("PPPOE Debug Message:strange state %d\n", PPPOEState);
}

void PPPOEService::RepeatRequest() {
  const bool padi = PPPOEState == State::PadiSent;
  const char* name = padi ? "PADI" : "PADR";
  DebugPrint("PPPOE Debug Message:Timing State %a", padi ? "PADI\n" : "PADR");
  if (retries_++ == kMaxRetries) {
    DebugPrint("PPPOE Debug Message:%a retries exceeded\n", name);
    if (!padi || requested_service_.empty()) return PPPOETerminate();
    // Many concentrators offer only a service of their own, or none by name.
    DebugPrint("PPPOE Debug Message:asking for any service\n");
    requested_service_ = {};
    retries_ = 0;
  }
  DebugPrint("PPPOE Debug Message:sending %a\n", name);
  if (padi) return PPPOESendPADI();
  PPPOESendPADR();
}

void PPPOEService::PPPOESendPADI() {
  DebugPrint("PPPOE PADI\n");
  SendRequest(kPadi, kBroadcastAddress);
}

void PPPOEService::PPPOESendPADR() {
  DebugPrint("PPPOE PADR\n");
  SendRequest(kPadr, concentrator_);
}

void PPPOEService::SendRequest(PppoeCode code, const EthernetAddress& destination) {
  PacketWriter tags;
  PPPOEAddTag(tags, kTagServiceName, ElementBytes(requested_service_));
  PPPOEAddTag(tags, kTagHostUniq, BytesOf(++host_uniq_));
  if (code == kPadr && !ac_cookie_.empty()) PPPOEAddTag(tags, kTagAcCookie, ac_cookie_);
  port_.PPPOE_Send_Frame({destination, port_.Address(), kEtherTypePppoeDiscovery, code, 0, tags});
}

void PPPOEService::PPPOESendPADT(uint16_t session_id) {
  DebugPrint("PPPOE PADT\n");
  port_.PPPOE_Send_Frame({concentrator_, port_.Address(), kEtherTypePppoeDiscovery, kPadt, session_id});
}

EFI_STATUS PPPOEService::SendPppPacket(PppProtocol protocol, ByteSpan packet) {
  if (packet.size() > kPppoeMru) return EFI_BAD_BUFFER_SIZE;
  PacketWriter payload;
  payload.U16BigEndian(protocol).Bytes(packet);
  return port_.PPPOE_Send_Frame(
      {concentrator_, port_.Address(), kEtherTypePppoeSession, kSessionData, session_id_, payload});
}

void PPPOEService::OnFrame(const PppoeFrame& frame) {
  if (frame.ether_type == kEtherTypePppoeDiscovery) return PPPOEReceiveDiscovery(frame);
  PPPOEReceiveSession(frame);
}

void PPPOEService::PPPOEReceiveDiscovery(const PppoeFrame& frame) {
  DebugPrint("Receive Discovery Session\n");
  const auto tags = PppoeTags::Parse(frame.payload);
  if (!tags) return DebugPrint("Tags is Invalid\n");
  switch (frame.code) {
    case kPado:
      if (frame.session_id != 0) return DebugPrint("PADO with nonzero session id\n");
      if (IsExpected(frame, State::PadiSent)) PPPOEReceivePADO(frame, *tags);
      break;
    case kPads:
      if (IsExpected(frame, State::PadrSent)) PPPOEReceivePADS(frame, *tags);
      break;
    case kPadt:
      if (frame.session_id == 0) return DebugPrint("PADT with 0 session id\n");
      if (IsExpected(frame, State::InSession)) PPPOEReceivePADT(frame);
      break;
    default:
      DebugPrint("PPPOE Debug Message: unkown packet code 0x%x\n", frame.code);
  }
}

bool PPPOEService::IsExpected(const PppoeFrame& frame, State state) const {
  if (frame.destination == kBroadcastAddress) {
    return Refuse("%a Destion is broadcast address\n", frame.code == kPadt ? "PADT" : "PADO");
  }
  if (PPPOEState != state) return Refuse("State Error: %d\n", PPPOEState);
  if (frame.code != kPado && frame.source != concentrator_) return Refuse("Packet not from expected server\n");
  return true;
}

bool PPPOEService::IsAcceptableOffer(const PppoeTags& tags) const {
  if (!tags.host_uniq) return Refuse("HaveHostUniq = 0\n");
  const ByteSpan host_uniq = *tags.host_uniq;
  if (host_uniq.size() != sizeof(host_uniq_)) return Refuse("Host-Uniq tag has wrong length: %x\n", host_uniq.size());
  if (!tags.ac_name) return Refuse("ACName == NULL\n");
  if (tags.error) return Refuse("ERROR Type\n");
  if (host_uniq[0] != host_uniq_) {
    return Refuse("HostUniq = %x PPPOEService->PPPOEHostUniq = %x\n", host_uniq[0], host_uniq_);
  }
  const bool serves_us =
      requested_service_.empty() ||
      std::ranges::any_of(tags.all_service_names, [this](ByteSpan name) { return AsText(name) == requested_service_; });
  return serves_us || Refuse("CheckPassFlag = %x\n", serves_us);
}

// Once a concentrator has been chosen, no other will do.
bool PPPOEService::RecordConcentrator(const PppoeTags& tags) {
  const ByteSpan name = *tags.ac_name, cookie = tags.ac_cookie.value_or(ByteSpan());
  if (!ac_name_.empty() && !std::ranges::equal(ac_name_, name)) {
    return Refuse("ConfigData->ACName is %s\nReceived ACName is %s\nAC Name different with earlier record\n",
                  AsText(ac_name_), AsText(name));
  }
  if (!ac_cookie_.empty() && !std::ranges::equal(ac_cookie_, cookie)) {
    return Refuse("AC Cookie different with earlier record\n");
  }
  ac_name_.assign(name.begin(), name.end());
  ac_cookie_.assign(cookie.begin(), cookie.end());
  return true;
}

void PPPOEService::PPPOEReceivePADO(const PppoeFrame& frame, const PppoeTags& tags) {
  DebugPrint("PPPOE Receive PADO\n");
  if (!IsAcceptableOffer(tags) || !RecordConcentrator(tags)) return;
  concentrator_ = frame.source;
  PPPOEState = State::PadrSent;
  retries_ = 0;
  PPPOESendPADR();
}

void PPPOEService::PPPOEReceivePADS(const PppoeFrame& frame, const PppoeTags& tags) {
  DebugPrint("PPPOE Receive PADS\n");
  if (!tags.host_uniq || !tags.service_name) return;
  const ByteSpan host_uniq = *tags.host_uniq;
  if (tags.all_service_names.size() > 1) {
    DebugPrint("ServiceName = %a\nmore than one service name received\n", AsText(*tags.service_name));
  }
  if (host_uniq.size() != sizeof(host_uniq_))
    return DebugPrint("Host-Uniq tag has wrong length: %d\n", host_uniq.size());
  if (host_uniq[0] != host_uniq_) return DebugPrint("wrong Host-Uniq: 0x%x\n", host_uniq[0]);
  if (tags.error) return DebugPrint("ErrorType: %s\n", tags.error);
  if (frame.session_id == 0) return;
  if (!requested_service_.empty() && AsText(*tags.service_name) != requested_service_) {
    PPPOESendPADT(frame.session_id);
    return PPPOETerminate();
  }

  session_id_ = frame.session_id;
  PPPOEState = State::InSession;
  Logged(port_.PPPOEConfigureMnp(kEtherTypePppoeSession), "Mnp Configuration Data Fail = %r\n");
  Logged(port_.ReceiveDiscoveryToo(), "PADT Receive Fail = %r\n");
  ppp_.Listen();
}

void PPPOEService::PPPOEReceivePADT(const PppoeFrame& frame) {
  DebugPrint("PPPOEReceivePADT");
  if (frame.session_id == session_id_) PPPOEState = State::Ended;
}

void PPPOEService::PPPOEReceiveSession(const PppoeFrame& frame) {
  DebugPrint("Receive Session Phase\n");
  if (frame.code != kSessionData) return DebugPrint("Session stage packet with non-0 code\n");
  if (PPPOEState != State::InSession || frame.session_id != session_id_) return DebugPrint("Session id is no match\n");
  if (frame.source != concentrator_) return DebugPrint("Packet not from expected server\n");
  if (frame.destination != port_.Address()) return DebugPrint("Packet is not directly for us\n");
  ppp_.PPPInput(frame.payload);
}
