// The PPP client: it opens the link, logs in and asks for addresses. Each stage is started by the packet that ends the
// one before, since the peer's next packet follows at once. All members run at callback priority.
#pragma once

#include "update/net/ipcp.h"
#include "update/net/lcp.h"
#include "update/net/ppp_authentication.h"

// Also the way to name the stage that has failed.
enum class PppPhase : uint8_t { None, Lcp, Pap, Chap, Ipcp };

class PPPService {
 public:
  static constexpr uint64_t kTickPeriod = kTimerSecond / 2;

  PPPService(PppLink& link, const ConfigPtr& config);

  // The line is there, so the peer's requests are answered from now on.
  void Listen() { lcp_.SetState(PppState::ReqSent); }
  // Sends our first request.
  void Start();
  // `packet` starts with its protocol.
  void PPPInput(ByteSpan packet);
  // Repeats a request that has not been answered, and gives up in the end.
  void Tick();

  bool IsUp() const { return lcp_.IsOpened() && ipcp_.IsOpened(); }
  PppPhase Phase() const { return phase_; }
  PppPhase FailedPhase() const { return failed_phase_; }
  const IPCPPtr& Ipcp() const { return ipcp_; }

 private:
  void EnterPhase(PppPhase phase);
  EFI_STATUS CheckPPPOutput();
  void OnLcpPacket(const PppPacket& packet);
  void OnIpcpPacket(const PppPacket& packet);
  void OnVerdict(PppPhase phase, Verdict verdict);
  void Fail(PppPhase phase);

  LCPService lcp_;
  PAPService pap_;
  CHAPService chap_;
  IPCPPtr ipcp_;
  PppPhase phase_ = PppPhase::None;
  PppPhase failed_phase_ = PppPhase::None;
  int ticks_in_phase_ = 0;
};
