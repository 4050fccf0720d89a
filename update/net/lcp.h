// The Link Control Protocol (RFC 1661).
#pragma once

#include "update/net/ppp_automaton.h"

class LCPService final : public PppAutomaton {
 public:
  LCPService(PppLink& link, uint16_t mru);

  void PPP_LCP_Interpret(const PppPacket& packet);
  // `packet` starts with the protocol that is rejected.
  EFI_STATUS LCPSendProtocolReject(ByteSpan packet);

  // What the peer's last accepted request asks for.
  std::optional<PppProtocol> Authentication() const { return authentication_; }

 private:
  EFI_STATUS CheckRequest(const PppPacket& request, const PppOptions& options) override;
  EFI_STATUS CheckNak(const PppPacket& nak, const PppOptions& options) override;
  EFI_STATUS CheckReject(const PppPacket& reject, const PppOptions& options) override;
  EFI_STATUS SendRequest() override;
  EFI_STATUS SendEchoReply(const PppPacket& request) override;

  void CheckAuthentication(const PppOption& option, PacketWriter& naks);
  uint32_t AnotherMagicNumber() const;

  // Each is empty once the peer has rejected it.
  std::optional<uint16_t> mru_;
  std::optional<uint32_t> magic_number_;
  std::optional<PppProtocol> authentication_;
};
