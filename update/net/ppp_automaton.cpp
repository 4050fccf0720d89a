#include "update/net/ppp_automaton.h"

#include "platform/base/debug.h"
#include "update/net/pppoe_config.h"

namespace {

constexpr uint16_t kLeastMru = 64;
constexpr PppRule kUnknownCode = {.action = PppAction::SendCodeReject};

bool HasOptions(uint8_t code) { return code >= kConfigureRequest && code <= kConfigureReject; }

}  // namespace

EFI_STATUS PppAutomaton::Request() {
  // An Ack counts only for the request that it answers.
  if (state_ != PppState::AckSent) state_ = PppState::ReqSent;
  return SendRequest();
}

void PppAutomaton::Interpret(const PppPacket& packet) {
  const auto row = std::ranges::find(table_, state_, &PppStateRow::state);
  if (row == table_.end()) return;
  DebugPrint(row->text, packet.code);

  const bool is_reply = HasOptions(packet.code) && packet.code != kConfigureRequest;
  if (is_reply && packet.identifier != request_identifier_) return;
  const auto options = HasOptions(packet.code) ? ParsePppOptions(packet.Data()) : PppOptions();
  if (!options) return;

  const auto found = std::ranges::find(row->rules, packet.code, &PppRule::code);
  const PppRule& rule = found != row->rules.end() ? *found : kUnknownCode;
  LogStep(rule.code, std::nullopt);
  const EFI_STATUS status = Perform(rule.action, packet, *options);
  LogStep(rule.code, status);
  // An answer that could not be sent is as good as lost: the peer will ask again.
  if (EFI_ERROR(status) && status != EFI_UNSUPPORTED) return;

  if (!EFI_ERROR(status) && rule.accepted_text) DebugPrint(rule.accepted_text);
  const PppRule::Outcome& outcome = EFI_ERROR(status) ? rule.refused : rule.accepted;
  state_ = outcome.next.value_or(state_);
  Perform(outcome.then, packet, *options);
}

EFI_STATUS PppAutomaton::Perform(PppAction action, const PppPacket& packet, const PppOptions& options) {
  switch (action) {
    case PppAction::Nothing:
    case PppAction::Discard:
      break;
    case PppAction::Renegotiate:
      if (const EFI_STATUS status = SendRequest(); EFI_ERROR(status)) return status;
      [[fallthrough]];
    case PppAction::CheckRequest:
      return CheckRequest(packet, options);
    case PppAction::CheckNak:
      return CheckNak(packet, options);
    case PppAction::CheckReject:
      return CheckReject(packet, options);
    case PppAction::SendRequest:
      return SendRequest();
    case PppAction::SendTerminateRequest:
      return link_.Send(protocol_, kTerminateRequest, NextPppIdentifier(), {});
    case PppAction::SendTerminateAck:
      return Reply(packet, kTerminateAck, packet.Data());
    case PppAction::SendCodeReject:
      return Reply(packet, kCodeReject, CutToMru(packet.whole));
    case PppAction::SendEchoReply:
      return SendEchoReply(packet);
  }
  return EFI_SUCCESS;
}

EFI_STATUS PppAutomaton::SendConfigureRequest(ByteSpan options) {
  request_identifier_ = NextPppIdentifier();
  return link_.Send(protocol_, kConfigureRequest, *request_identifier_, options);
}

EFI_STATUS PppAutomaton::Answer(const PppPacket& request, ByteSpan naks, ByteSpan rejects) {
  if (naks.empty() && rejects.empty()) return Reply(request, kConfigureAck, request.Data());
  Reply(request, naks.empty() ? kConfigureReject : kConfigureNak, naks.empty() ? rejects : naks);
  return EFI_UNSUPPORTED;
}

EFI_STATUS PppAutomaton::Reply(const PppPacket& to, PppCode code, ByteSpan data) {
  if (code == kConfigureAck) DebugPrint("LCP Send ACK Message\n");
  if (code == kConfigureNak) DebugPrint("LCP Send NACK Message\n");
  return link_.Send(protocol_, code, to.identifier, data);
}

ByteSpan PppAutomaton::CutToMru(ByteSpan data) const {
  return data.first(std::min(data.size(), std::clamp(peer_mru_, kLeastMru, kPppoeMru) - PppPacket::kHeaderSize));
}
