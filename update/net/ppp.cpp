#include "update/net/ppp.h"

#include "platform/base/debug.h"
#include "platform/uefi/pppoe_data.h"

namespace {

constexpr int kRestartTicks = 3 * kTimerSecond / PPPService::kTickPeriod;
constexpr int kMaxRequests = 10;

constexpr const char* kPhaseNames[] = {"", "LCP", "PAP", "CHAP", "IPCP"};

}  // namespace

PPPService::PPPService(PppLink& link, const ConfigPtr& config)
    : lcp_(link, config.mru), pap_(link, config), chap_(link, config), ipcp_(link, config) {}

void PPPService::Start() {
  if (phase_ == PppPhase::None && !lcp_.IsDown()) EnterPhase(PppPhase::Lcp);
}

void PPPService::EnterPhase(PppPhase phase) {
  DebugPrint("!!PPP %a Configure Request!!\n", kPhaseNames[static_cast<size_t>(phase)]);
  phase_ = phase;
  ticks_in_phase_ = 0;
  CheckPPPOutput();
}

EFI_STATUS PPPService::CheckPPPOutput() {
  DebugPrint("Check PPP Output\n");
  switch (phase_) {
    case PppPhase::Lcp:
      DebugPrint("PPP LCP Configure Request\n");
      return lcp_.Request();
    case PppPhase::Pap:
      return pap_.PAPSendAuthenticate();
    case PppPhase::Chap:
      return chap_.ChapSendResponse();
    case PppPhase::Ipcp:
      return ipcp_.Request();
    default:
      return EFI_INVALID_PARAMETER;
  }
}

void PPPService::Tick() {
  if (phase_ == PppPhase::None || failed_phase_ != PppPhase::None) return;
  ticks_in_phase_ = IsUp() ? 0 : ticks_in_phase_ + 1;
  if (ticks_in_phase_ == kMaxRequests * kRestartTicks) return Fail(phase_);
  if (ticks_in_phase_ > 0 && ticks_in_phase_ % kRestartTicks == 0) CheckPPPOutput();
}

void PPPService::PPPInput(ByteSpan bytes) {
  ByteReader reader(bytes);
  const auto protocol = reader.U16BigEndian();
  // IP is another driver's business. With protocol compression its number is one byte.
  if (!protocol || protocol == kPppProtocolIp || bytes[0] == kPppProtocolIp) return;

  const auto packet = PppPacket::Parse(reader.Rest());
  switch (*protocol) {
    case kPppLcp:
      if (packet) OnLcpPacket(*packet);
      break;
    case kPppIpcp:
      if (packet) OnIpcpPacket(*packet);
      break;
    case kPppPap:
      if (packet) OnVerdict(PppPhase::Pap, pap_.PPP_PAP_Interpret(*packet));
      break;
    case kPppChap:
      if (packet && lcp_.IsOpened()) OnVerdict(PppPhase::Chap, chap_.PPP_CHAP_Interpret(*packet));
      break;
    default:
      lcp_.LCPSendProtocolReject(bytes);
  }
}

void PPPService::OnLcpPacket(const PppPacket& packet) {
  const bool was_opened = lcp_.IsOpened();
  lcp_.PPP_LCP_Interpret(packet);
  if (lcp_.IsDown()) Fail(PppPhase::Lcp);
  if (lcp_.IsOpened() == was_opened) return;

  if (was_opened) {
    // The peer starts over, as it does when our Ack was lost. It will want the login again.
    phase_ = PppPhase::Lcp;
    ticks_in_phase_ = 0;
    chap_.ForgetChallenge();
    ipcp_.SetState(PppState::Initial);
  } else if (const auto authentication = lcp_.Authentication()) {
    EnterPhase(authentication == kPppChap ? PppPhase::Chap : PppPhase::Pap);
  } else {
    EnterPhase(PppPhase::Ipcp);
  }
}

void PPPService::OnIpcpPacket(const PppPacket& packet) {
  ipcp_.PPPNcpIpInterpret(packet);
  if (!ipcp_.IsDown()) return;
  Fail(PppPhase::Ipcp);
  // The link has no other use.
  if (ipcp_.State() != PppState::Stopping) lcp_.SetState(ipcp_.State());
}

void PPPService::OnVerdict(PppPhase phase, Verdict verdict) {
  if (verdict == Verdict::Refused) Fail(phase);
  // CHAP may be repeated on a link that is up.
  if (verdict != Verdict::Accepted || phase != phase_ || failed_phase_ != PppPhase::None) return;
  EnterPhase(PppPhase::Ipcp);
  DebugPrint(
      phase == PppPhase::Pap ? "IPCP CurrentState set to REQ_SENT\n" : "pelor #1 IPCPPtr->IPCPCurrentState = %d\n",
      ipcp_.State());
}

void PPPService::Fail(PppPhase phase) {
  if (failed_phase_ == PppPhase::None) failed_phase_ = phase;
}
