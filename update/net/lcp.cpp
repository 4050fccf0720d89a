#include "update/net/lcp.h"

#include "update/net/pppoe_config.h"
#include "update/net/transport.h"

namespace {

enum Option : uint8_t {
  kMru = 1,
  kAsyncMap = 2,
  kAuthentication = 3,
  kMagicNumber = 5,
  kProtocolCompression = 7,
  kAddressCompression = 8,
  kFcsAlternatives = 9,
};

constexpr uint8_t kChapMd5 = 5;
// What the authentication option holds: the protocol, and for CHAP the algorithm too.
constexpr uint8_t kPapOptionLength = PppOption::kHeaderSize + sizeof(uint16_t);
constexpr uint8_t kChapOptionLength = kPapOptionLength + sizeof(kChapMd5);

using enum PppAction;
using enum PppState;
constexpr std::nullopt_t kStay = std::nullopt;

// clang-format off
constexpr PppRule LCPClosingState[] = {
    {kConfigureRequest, Discard},
    {kConfigureAck,     Discard},
    {kConfigureNak,     Discard},
    {kConfigureReject,  Discard},
    {kTerminateRequest, SendTerminateAck},
    {kTerminateAck,     Nothing,          {Closed}},
    {kCodeReject,       Nothing,          {Closed}},
    {kEchoRequest,      Discard},
    {kDiscardRequest,   Discard},
};

constexpr PppRule LCPStoppingState[] = {
    {kConfigureRequest, Discard},
    {kConfigureAck,     Discard},
    {kConfigureNak,     Discard},
    {kConfigureReject,  Discard},
    {kTerminateRequest, SendTerminateAck, {Starting}},
    {kTerminateAck,     Nothing,          {Stopped}},
    {kCodeReject,       Nothing,          {Stopped}},
    {kEchoRequest,      Discard},
    {kDiscardRequest,   Discard},
};

constexpr PppRule LCPReqSentState[] = {
    {kConfigureRequest, CheckRequest,     {AckSent}},
    {kConfigureAck,     Nothing,          {AckRcvd}},
    {kConfigureNak,     CheckNak,         {kStay, SendRequest},   {kStay, SendRequest}},
    {kConfigureReject,  CheckReject,      {kStay, SendRequest}},
    {kTerminateRequest, SendTerminateAck},
    {kTerminateAck,     Nothing},
    {kCodeReject,       Nothing,          {Stopped}},
    {kEchoRequest,      SendEchoReply},
    {kDiscardRequest,   Discard},
};

constexpr PppRule LCPAckRcvdState[] = {
    {kConfigureRequest, CheckRequest,     {Opened},               {}, "Pelor Set LCPCurrentState to OPENED\n"},
    {kConfigureAck,     Nothing,          {ReqSent, SendRequest}},
    {kConfigureNak,     CheckNak,         {ReqSent, SendRequest}},
    {kConfigureReject,  CheckReject,      {ReqSent, SendRequest}},
    {kTerminateRequest, SendTerminateAck, {ReqSent}},
    {kTerminateAck,     Nothing,          {ReqSent}},
    {kCodeReject,       Nothing,          {Stopped}},
    {kEchoRequest,      SendEchoReply},
    {kDiscardRequest,   Discard},
};

constexpr PppRule LCPAckSentState[] = {
    {kConfigureRequest, CheckRequest,     {},                     {ReqSent}},
    {kConfigureAck,     Nothing,          {Opened},               {}, "Set LCPCurrentState to OPEND\n"},
    {kConfigureNak,     CheckNak,         {kStay, SendRequest}},
    {kConfigureReject,  CheckReject,      {kStay, SendRequest}},
    {kTerminateRequest, SendTerminateAck, {ReqSent}},
    {kTerminateAck,     Nothing},
    {kCodeReject,       Nothing,          {Stopped}},
    {kEchoRequest,      SendEchoReply},
    {kDiscardRequest,   Discard},
};

constexpr PppRule LCPOpenedState[] = {
    {kConfigureRequest, Renegotiate,          {AckSent},              {ReqSent}},
    {kConfigureAck,     SendRequest,          {ReqSent}},
    {kConfigureNak,     CheckNak,             {ReqSent, SendRequest}},
    {kConfigureReject,  CheckReject,          {ReqSent, SendRequest}},
    {kTerminateRequest, Nothing,              {Stopping, SendTerminateAck}},
    {kTerminateAck,     SendRequest,          {ReqSent}},
    {kCodeReject,       SendTerminateRequest, {Stopping}},
    {kEchoRequest,      SendEchoReply},
    {kEchoReply,        Nothing},
    {kDiscardRequest,   Discard},
};

constexpr PppStateRow kStateTable[] = {
    {Closing,  LCPClosingState,  "LCP Closing State\n"},
    {Stopping, LCPStoppingState, "LCP Stopping State\n"},
    {ReqSent,  LCPReqSentState,  "LCP Req Sent State\n"},
    {AckRcvd,  LCPAckRcvdState,  "LCP Ack Rcvd State\n"},
    {AckSent,  LCPAckSentState,  "LCP Ack Sent State\n"},
    {Opened,   LCPOpenedState,   "LCP Open State\nreceived LCP code is %d\n"},
};
// clang-format on

std::optional<uint16_t> MruOf(const PppOption& option) {
  return option.As<uint16_t>() ? ByteReader(option.Value()).U16BigEndian() : std::nullopt;
}

void AddMagicNumber(PacketWriter& options, uint32_t number) {
  options.U8(kMagicNumber).U8(PppOption::kHeaderSize + sizeof(number)).Bytes(BytesOf(number));
}

}  // namespace

LCPService::LCPService(PppLink& link, uint16_t mru)
    : PppAutomaton(link, kPppLcp, kStateTable), mru_(mru ? mru : kPppoeMru), magic_number_(GetTimeSeededRandom()) {}

void LCPService::PPP_LCP_Interpret(const PppPacket& packet) {
  DebugPrint("LCPCurrentState = %x\nPPP_LCP_Interpret\n", State());
  Interpret(packet);
}

EFI_STATUS LCPService::LCPSendProtocolReject(ByteSpan packet) {
  constexpr size_t kIdentifierOffset = 3;
  return link_.Send(kPppLcp, kProtocolReject, ReadAt<uint8_t>(packet, kIdentifierOffset).value_or(0), CutToMru(packet));
}

EFI_STATUS LCPService::SendRequest() {
  DebugPrint("LCP Send Config Req\n");
  PacketWriter options;
  if (mru_) options.U8(kMru).U8(PppOption::kHeaderSize + sizeof(*mru_)).U16BigEndian(*mru_);
  if (magic_number_) AddMagicNumber(options, *magic_number_);
  return SendConfigureRequest(options);
}

EFI_STATUS LCPService::SendEchoReply(const PppPacket& request) {
  ByteReader data(request.Data());
  if (!data.U32()) return EFI_INVALID_PARAMETER;
  DebugPrint("LCP Send Echo Reply\n");
  return Reply(request, kEchoReply, PacketWriter().Bytes(BytesOf(magic_number_.value_or(0))).Bytes(data.Rest()));
}

EFI_STATUS LCPService::CheckRequest(const PppPacket& request, const PppOptions& options) {
  DebugPrint("LCP_Configure_Req_Check\n");
  authentication_.reset();
  PacketWriter naks, rejects;
  for (const PppOption& option : options) {
    if (option.type == kMru && MruOf(option)) {
      peer_mru_ = *MruOf(option);
    } else if (option.type == kAuthentication) {
      CheckAuthentication(option, naks);
    } else if (option.type == kMagicNumber && option.As<uint32_t>()) {
      // Our own number suggests a line that is looped back.
      if (option.As<uint32_t>() == magic_number_) AddMagicNumber(naks, __builtin_bswap32(AnotherMagicNumber()));
    } else if (option.type != kAsyncMap && option.type != kProtocolCompression && option.type != kAddressCompression &&
               option.type != kFcsAlternatives) {
      rejects.Bytes(option.whole);
    }
  }
  return Answer(request, naks, rejects);
}

void LCPService::CheckAuthentication(const PppOption& option, PacketWriter& naks) {
  ByteReader value(option.Value());
  const auto protocol = value.U16BigEndian();
  if (protocol == kPppPap) {
    DebugPrint("PPP_PAP_PROTOCOL\n");
    authentication_ = kPppPap;
  } else if (protocol != kPppChap) {
    naks.U8(kAuthentication).U8(kPapOptionLength).U16BigEndian(kPppPap);
  } else if (value.U8() != kChapMd5) {
    naks.U8(kAuthentication).U8(kChapOptionLength).U16BigEndian(kPppChap).U8(kChapMd5);
  } else {
    DebugPrint("PPP_CHAP_PROTOCOL\n");
    authentication_ = kPppChap;
  }
}

EFI_STATUS LCPService::CheckNak(const PppPacket& nak, const PppOptions& options) {
  PacketWriter naks;
  for (const PppOption& option : options) {
    // An MRU that Ethernet cannot carry is no offer; the option is then left out.
    if (option.type == kMru && MruOf(option)) mru_ = MruOf(option) <= kPppoeMru ? MruOf(option) : std::nullopt;
    if (option.type != kMagicNumber || !magic_number_) continue;
    if (option.As<uint32_t>() == magic_number_) AddMagicNumber(naks, __builtin_bswap32(AnotherMagicNumber()));
    magic_number_ = AnotherMagicNumber();
  }
  return naks.empty() ? EFI_SUCCESS : Answer(nak, naks, {});
}

EFI_STATUS LCPService::CheckReject(const PppPacket&, const PppOptions& options) {
  for (const PppOption& option : options) {
    if (option.type == kMru) mru_.reset();
    if (option.type == kMagicNumber) magic_number_.reset();
  }
  return EFI_SUCCESS;
}

// The clock may not have moved since the last one was drawn.
uint32_t LCPService::AnotherMagicNumber() const {
  const uint32_t number = GetTimeSeededRandom();
  return number == magic_number_ ? number + 1 : number;
}
