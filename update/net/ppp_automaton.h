// The option negotiation that LCP and IPCP share. Each brings its own state table and its own options.
#pragma once

#include "platform/base/packet_writer.h"
#include "update/net/ppp_packet.h"

// Numbered as in RFC 1661.
enum class PppState : uint8_t {
  Initial,
  Starting,
  Closed,
  Stopped,
  Closing,
  Stopping,
  ReqSent,
  AckRcvd,
  AckSent,
  Opened,
};

enum class PppAction : uint8_t {
  Nothing,
  Discard,
  CheckRequest,
  Renegotiate,  // SendRequest, then CheckRequest.
  CheckNak,
  CheckReject,
  SendRequest,
  SendTerminateRequest,
  SendTerminateAck,
  SendCodeReject,
  SendEchoReply,
};

// What a packet of one code does in one state.
struct PppRule {
  struct Outcome {
    std::optional<PppState> next;
    PppAction then = PppAction::Nothing;
  };

  PppCode code;
  PppAction action;
  Outcome accepted;  // The action succeeded.
  Outcome refused;   // It found an option that it does not accept.
  const char* accepted_text = nullptr;
};

// A code without a rule gets a Code-Reject. In a state without a row, packets are dropped.
struct PppStateRow {
  PppState state;
  std::span<const PppRule> rules;
  const char* text = "";
};

class PppAutomaton {
 public:
  PppState State() const { return state_; }
  bool IsOpened() const { return state_ == PppState::Opened; }
  // It has been ended or has given up.
  bool IsDown() const { return state_ > PppState::Initial && state_ < PppState::ReqSent; }
  void SetState(PppState state) { state_ = state; }

  // Sends the Configure-Request, for the first time or because no answer came.
  EFI_STATUS Request();

 protected:
  PppAutomaton(PppLink& link, PppProtocol protocol, std::span<const PppStateRow> table)
      : link_(link), protocol_(protocol), table_(table) {}
  ~PppAutomaton() = default;

  void Interpret(const PppPacket& packet);

  // The checks give EFI_UNSUPPORTED when an option was not accepted.
  virtual EFI_STATUS CheckRequest(const PppPacket& request, const PppOptions& options) = 0;
  virtual EFI_STATUS CheckNak(const PppPacket& nak, const PppOptions& options) = 0;
  virtual EFI_STATUS CheckReject(const PppPacket& reject, const PppOptions& options) = 0;
  virtual EFI_STATUS SendRequest() = 0;
  virtual EFI_STATUS SendEchoReply(const PppPacket&) { return EFI_UNSUPPORTED; }
  virtual void LogStep(PppCode, std::optional<EFI_STATUS> /* result */) const {}

  EFI_STATUS SendConfigureRequest(ByteSpan options);
  // Answers with the Nak if there is one, else with the Reject, else with an Ack.
  EFI_STATUS Answer(const PppPacket& request, ByteSpan naks, ByteSpan rejects);
  EFI_STATUS Reply(const PppPacket& to, PppCode code, ByteSpan data);
  // As much of a rejected packet as the peer can receive.
  ByteSpan CutToMru(ByteSpan data) const;

  PppLink& link_;
  uint16_t peer_mru_ = UINT16_MAX;

 private:
  EFI_STATUS Perform(PppAction action, const PppPacket& packet, const PppOptions& options);

  const PppProtocol protocol_;
  const std::span<const PppStateRow> table_;
  PppState state_ = PppState::Initial;
  std::optional<uint8_t> request_identifier_;
};
