// Logging in with PAP (RFC 1334) or with CHAP and MD5 (RFC 1994). We never ask the peer to prove itself.
#pragma once

#include "update/net/md5.h"
#include "update/net/ppp_packet.h"
#include "update/net/pppoe_config.h"

// What a packet has decided.
enum class Verdict { None, Accepted, Refused };

class PAPService {
 public:
  PAPService(PppLink& link, const ConfigPtr& config) : link_(link), config_(config) {}

  EFI_STATUS PAPSendAuthenticate();
  Verdict PPP_PAP_Interpret(const PppPacket& packet);

 private:
  PppLink& link_;
  const ConfigPtr& config_;
  std::optional<uint8_t> identifier_;
};

class CHAPService {
 public:
  CHAPService(PppLink& link, const ConfigPtr& config) : link_(link), config_(config) {}
  ~CHAPService() { WipeMemory(&response_, sizeof(response_)); }

  // Answers the last challenge, if there has been one. A peer repeats a lost verdict only when asked like this.
  EFI_STATUS ChapSendResponse();
  Verdict PPP_CHAP_Interpret(const PppPacket& packet);
  void ForgetChallenge() { identifier_.reset(); }

 private:
  void AnswerChallenge(const PppPacket& challenge);

  PppLink& link_;
  const ConfigPtr& config_;
  std::optional<uint8_t> identifier_;
  Md5Digest response_{};
};
