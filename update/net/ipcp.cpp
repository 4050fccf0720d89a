#include "update/net/ipcp.h"

#include "update/net/transport.h"

namespace {

enum Option : uint8_t { kIpAddress = 3, kPrimaryDns = 0x81, kSecondaryDns = 0x83 };

using enum PppAction;
using enum PppState;
constexpr std::nullopt_t kStay = std::nullopt;

// clang-format off
constexpr PppRule NCP_IP_Stopping_State[] = {
    {kConfigureRequest, Discard},
    {kConfigureAck,     Discard},
    {kConfigureNak,     Discard},
    {kConfigureReject,  CheckReject,      {Stopped}},
    {kTerminateRequest, Nothing,          {Starting, SendTerminateAck}},
    {kTerminateAck,     Nothing,          {Stopped}},
    {kEchoReply,        Discard},
};

constexpr PppRule NCP_IP_Req_Sent_State[] = {
    {kConfigureRequest, CheckRequest,     {AckSent}},
    {kConfigureAck,     Nothing,          {AckRcvd}},
    {kConfigureNak,     CheckNak,         {kStay, SendRequest}},
    {kConfigureReject,  CheckReject,      {kStay, SendRequest},   {Stopped}},
    {kTerminateRequest, SendTerminateAck},
    {kTerminateAck,     Nothing},
};

constexpr PppRule NCP_IP_Ack_Rcvd_State[] = {
    {kConfigureRequest, CheckRequest,     {Opened}},
    {kConfigureAck,     SendRequest,      {ReqSent}},
    {kConfigureNak,     CheckNak,         {ReqSent, SendRequest}},
    {kConfigureReject,  CheckReject,      {ReqSent, SendRequest}, {Stopped}},
    {kTerminateRequest, Nothing,          {ReqSent, SendTerminateAck}},
    {kTerminateAck,     Nothing,          {ReqSent}},
};

constexpr PppRule NCP_IP_Ack_Sent_State[] = {
    {kConfigureRequest, CheckRequest,     {},                     {ReqSent}},
    {kConfigureAck,     Nothing,          {Opened},               {}, "IPCP Current State = OPENED\n"},
    {kConfigureNak,     CheckNak,         {kStay, SendRequest}},
    {kConfigureReject,  CheckReject,      {kStay, SendRequest},   {Stopped}},
    {kTerminateRequest, SendTerminateAck, {ReqSent}},
    {kTerminateAck,     Nothing},
};

constexpr PppRule NCP_IP_Opened_State[] = {
    {kConfigureRequest, Renegotiate,      {AckSent},              {ReqSent}},
    {kConfigureAck,     SendRequest,      {ReqSent}},
    {kConfigureNak,     CheckNak,         {ReqSent, SendRequest}, {ReqSent, SendRequest}},
    {kConfigureReject,  CheckReject,      {},                     {Stopping, SendTerminateRequest}},
    {kTerminateRequest, Nothing,          {Stopping, SendTerminateAck}},
    {kTerminateAck,     SendRequest,      {ReqSent}},
};

constexpr PppStateRow kStateTable[] = {
    {Stopping, NCP_IP_Stopping_State},
    {ReqSent,  NCP_IP_Req_Sent_State, "NCP_IP_Req_Sent_State\n"},
    {AckRcvd,  NCP_IP_Ack_Rcvd_State},
    {AckSent,  NCP_IP_Ack_Sent_State, "NCP_IP_Ack_Sent_State\nNCP_IP_Ack_Sent_State before switch\n"},
    {Opened,   NCP_IP_Opened_State},
};

// Ack-Sent is where a negotiation usually sticks, so its steps are logged one by one.
struct StepTexts {
  PppCode code;
  const char* step;
  const char* result;
};
constexpr StepTexts kAckSentSteps[] = {
    {kConfigureRequest, "before NCP_Configure_Req_Check",       "PPP_LCP_Configure_Request"},
    {kConfigureNak,     "before NCP_Configure_Nak_Check",       "NCP_Configure_Nak_Check"},
    {kConfigureReject,  "before NCP_IP_Configure_Reject_Check", "NCP_IP_Configure_Reject_Check"},
    {kTerminateRequest, "before LCP_Send_Terminate_Ack",        "LCP_Send_Terminate_Ack"},
    {kTerminateAck,     "PPP_LCP_Terminate_Ack"},
    {PppCode{},         "before LCP_Send_Code_Reject"},
};
// clang-format on

}  // namespace

IPCPPtr::IPCPPtr(PppLink& link, const ConfigPtr& config)
    : PppAutomaton(link, kPppIpcp, kStateTable),
      settings_{{{kIpAddress, "NCP_IP_ADDRESS"},
                 {kPrimaryDns, "NCP_PRIMARY_DNS_ADDRESS", config.primary_dns},
                 {kSecondaryDns, "NCP_SECONDARY_DNS_ADDRESS", config.secondary_dns}}},
      remote_address_(config.remote_address) {}

void IPCPPtr::PPPNcpIpInterpret(const PppPacket& packet) {
  DebugPrint("PPP NCP IP Interpret\n");
  Interpret(packet);
}

IPCPPtr::Setting* IPCPPtr::FindSetting(const PppOption& option) {
  const auto found = std::ranges::find(settings_, option.type, &Setting::option);
  return found != settings_.end() ? &*found : nullptr;
}

EFI_STATUS IPCPPtr::SendRequest() {
  DebugPrint("NCP_IP_Send_Config_Req\n");
  PacketWriter options;
  for (const Setting& setting : settings_) {
    if (!setting.requested) continue;
    options.U8(setting.option).U8(PppOption::kHeaderSize + sizeof(setting.address)).Bytes(setting.address.Addr);
  }
  return SendConfigureRequest(options);
}

bool IPCPPtr::AcceptOffer(const PppOption& option) {
  Setting* setting = FindSetting(option);
  const auto address = option.As<EFI_IPv4_ADDRESS>();
  if (!setting || !address) return false;
  DebugPrint("PPPoE %a IP = %a\n", setting->name, AddressText(*address));
  // A zero asks us for a DNS server, and we know none.
  if (address->IsZero()) return option.type == kIpAddress;
  // The address in the peer's request is its own.
  (option.type == kIpAddress ? remote_address_ : setting->address) = *address;
  return true;
}

EFI_STATUS IPCPPtr::CheckRequest(const PppPacket& request, const PppOptions& options) {
  DebugPrint("NCP_Configure_Req_Check\n");
  PacketWriter rejects;
  for (const PppOption& option : options) {
    if (!AcceptOffer(option)) rejects.Bytes(option.whole);
  }
  return Answer(request, {}, rejects);
}

EFI_STATUS IPCPPtr::CheckNak(const PppPacket& nak, const PppOptions& options) {
  PacketWriter rejects;
  for (const PppOption& option : options) {
    Setting* setting = FindSetting(option);
    const auto address = option.As<EFI_IPv4_ADDRESS>();
    if (setting && address) {
      setting->address = *address;
    } else {
      rejects.Bytes(option.whole);
    }
  }
  return rejects.empty() ? EFI_SUCCESS : Answer(nak, {}, rejects);
}

EFI_STATUS IPCPPtr::CheckReject(const PppPacket& reject, const PppOptions& options) {
  const ByteSpan data = reject.Data();
  DebugPrint("NCP_IP_Configure_Reject_Check\n(LCP_PACKET *)PacketBuffer)->Identifier = %x\n", reject.identifier);
  DebugPrint("LCPService->ReceiveIdentifier = %x\n", reject.identifier);
  DebugPrint("[NCP_IP_Configure_Reject_Check] ALLTypeLength = %x\n", data.size());
  EFI_STATUS status = EFI_SUCCESS;
  for (const PppOption& option : options) {
    Setting* setting = FindSetting(option);
    if (!setting) {
      DebugPrint("*(PacketBuffer + Index) = %x\n", option.type);
      continue;
    }
    DebugPrint("[NCP_IP_Configure_Reject_Check] %a, Index = %x, ALLTypeLength = %x\n", setting->name,
               option.whole.data() - data.data(), data.size());
    // The link is of no use without an address.
    if (option.type == kIpAddress) status = EFI_UNSUPPORTED;
    setting->requested = option.type == kIpAddress;
  }
  DebugPrint("[NCP_IP_Configure_Reject_Check] Status = %x\n", status);
  return status;
}

void IPCPPtr::LogStep(PppCode code, std::optional<EFI_STATUS> result) const {
  const auto* texts = std::ranges::find(kAckSentSteps, code, &StepTexts::code);
  if (State() != AckSent || texts == std::end(kAckSentSteps)) return;
  if (!result) {
    DebugPrint("PPP_LCP_Configure_Request %a\n", texts->step);
  } else if (texts->result) {
    DebugPrint("%a Status = %x\n", texts->result, *result);
  }
}
