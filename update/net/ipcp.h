// The IP Control Protocol (RFC 1332), with the DNS server options of RFC 1877.
#pragma once

#include "update/net/ppp_automaton.h"
#include "update/net/pppoe_config.h"

class IPCPPtr final : public PppAutomaton {
 public:
  IPCPPtr(PppLink& link, const ConfigPtr& config);

  void PPPNcpIpInterpret(const PppPacket& packet);

  const EFI_IPv4_ADDRESS& LocalAddress() const { return settings_[0].address; }
  const EFI_IPv4_ADDRESS& PrimaryDns() const { return settings_[1].address; }
  const EFI_IPv4_ADDRESS& RemoteAddress() const { return remote_address_; }

 private:
  // An address that we ask the peer for.
  struct Setting {
    uint8_t option;
    const char* name;
    EFI_IPv4_ADDRESS address{};
    bool requested = true;
  };

  EFI_STATUS CheckRequest(const PppPacket& request, const PppOptions& options) override;
  EFI_STATUS CheckNak(const PppPacket& nak, const PppOptions& options) override;
  EFI_STATUS CheckReject(const PppPacket& reject, const PppOptions& options) override;
  EFI_STATUS SendRequest() override;
  void LogStep(PppCode code, std::optional<EFI_STATUS> result) const override;

  Setting* FindSetting(const PppOption& option);
  bool AcceptOffer(const PppOption& option);

  std::array<Setting, 3> settings_;
  EFI_IPv4_ADDRESS remote_address_;
};
