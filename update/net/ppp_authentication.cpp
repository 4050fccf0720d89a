#include "update/net/ppp_authentication.h"

#include "platform/base/debug.h"
#include "platform/base/packet_writer.h"

namespace {

enum PapCode : uint8_t { kAuthenticateRequest = 1, kAuthenticateAck, kAuthenticateNak };
enum ChapCode : uint8_t { kChallenge = 1, kResponse, kSuccess, kFailure };

}  // namespace

EFI_STATUS PAPService::PAPSendAuthenticate() {
  DebugPrint("PAP Send Authentication\n");
  PacketWriter login;
  for (const ByteSpan text : {config_.Name(), config_.Password()}) login.U8(text.size()).Bytes(text);
  identifier_ = NextPppIdentifier();
  return link_.Send(kPppPap, kAuthenticateRequest, *identifier_, login);
}

Verdict PAPService::PPP_PAP_Interpret(const PppPacket& packet) {
  DebugPrint("PPP_PAP_Interpret\n");
  if (packet.identifier != identifier_) return Verdict::None;
  if (packet.code == kAuthenticateNak) return Verdict::Refused;
  if (packet.code != kAuthenticateAck) return Verdict::None;
  DebugPrint("Authentication Success\n");
  return Verdict::Accepted;
}

EFI_STATUS CHAPService::ChapSendResponse() {
  if (!identifier_) return EFI_SUCCESS;
  return link_.Send(kPppChap, kResponse, *identifier_,
                    PacketWriter().U8(response_.size()).Bytes(response_).Bytes(config_.Name()));
}

void CHAPService::AnswerChallenge(const PppPacket& challenge) {
  ByteReader data(challenge.Data());
  const uint8_t size = data.U8().value_or(0);
  const auto value = data.Bytes(size);
  if (size == 0 || !value) return;
  identifier_ = challenge.identifier;
  response_ = Md5(PacketWriter().U8(challenge.identifier).Bytes(config_.Password()).Bytes(*value));
  ChapSendResponse();
}

Verdict CHAPService::PPP_CHAP_Interpret(const PppPacket& packet) {
  DebugPrint("PPP_CHAP_Interpret\n");
  if (packet.code == kChallenge) AnswerChallenge(packet);
  if (packet.identifier != identifier_) return Verdict::None;
  if (packet.code == kFailure) return Verdict::Refused;
  return packet.code == kSuccess ? Verdict::Accepted : Verdict::None;
}
