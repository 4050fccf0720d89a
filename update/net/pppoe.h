// The PPPoE client (RFC 2516): it finds an access concentrator, and carries PPP's control packets in the session that
// it gets. IP itself is carried by a driver of the board, which reads KoruPppoeData.
//
// The work is done in notify functions. Discovery() and Session() start it and wait.
//
// Discovery asks for the configured service first, and for any service when no concentrator offers that one.
#pragma once

#include <optional>

#include "update/net/ppp.h"
#include "update/net/pppoe_port.h"
#include "update/net/protocols.h"

class PPPOEService final : public CarrierLink, PppoePort::Listener, PppLink {
 public:
  PPPOEService(EFI_HANDLE image_handle, const ConfigPtr& config);

  EFI_STATUS PPPOEEnvironmentInit(EFI_HANDLE controller);
  EFI_STATUS StartTimer();
  EFI_STATUS Discovery();
  EFI_STATUS Session(EFI_IPv4_ADDRESS& local_address, EFI_IPv4_ADDRESS& dns_server);
  EFI_STATUS PPPOE_Stop();

  // The session that Session() brought up has been ended: by a PADT, by LCP, or by a peer that stopped answering.
  bool HasEnded() const override;

 private:
  enum class State : uint16_t { Idle, PadiSent, PadrSent, InSession, Ended };

  void OnFrame(const PppoeFrame& frame) override;
  EFI_STATUS SendPppPacket(PppProtocol protocol, ByteSpan packet) override;

  void PPPOETimerHandler();
  void RepeatRequest();
  void PPPOESendPADI();
  void PPPOESendPADR();
  void PPPOESendPADT(uint16_t session_id);
  void SendRequest(PppoeCode code, const EthernetAddress& destination);

  void PPPOEReceiveDiscovery(const PppoeFrame& frame);
  bool IsExpected(const PppoeFrame& frame, State state) const;
  bool IsAcceptableOffer(const PppoeTags& tags) const;
  bool RecordConcentrator(const PppoeTags& tags);
  void PPPOEReceivePADO(const PppoeFrame& frame, const PppoeTags& tags);
  void PPPOEReceivePADS(const PppoeFrame& frame, const PppoeTags& tags);
  void PPPOEReceivePADT(const PppoeFrame& frame);
  void PPPOEReceiveSession(const PppoeFrame& frame);

  void PPPOETerminate();
  EFI_STATUS PublishPppoeData();

  const EFI_HANDLE image_handle_;
  const ConfigPtr& config_;
  State PPPOEState = State::Idle;
  // The last state that the timer found it had nothing to do in, and said so.
  std::optional<State> idle_state_told_;
  int retries_ = 0;
  uint32_t host_uniq_ = 0;
  // Empty asks for any service.
  std::string_view requested_service_;
  std::vector<uint8_t> ac_name_;
  std::vector<uint8_t> ac_cookie_;
  EthernetAddress concentrator_{};
  uint16_t session_id_ = 0;
  PPPService ppp_;
  PppoePort port_;
  ScopedEvent timer_;
};

EFI_STATUS PPPOEInit(KORU_PPPOE_PROTOCOL* self, EFI_HANDLE controller, PPPOEService** service, ConfigPtr* config);
