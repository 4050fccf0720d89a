#include "update/net/dns.h"

#include "platform/base/byte_reader.h"
#include "platform/base/packet_writer.h"
#include "resources/build_settings.h"

namespace {

constexpr size_t kMaxQuerySize = 128;
constexpr size_t kMaxLabelLength = 31;

constexpr uint16_t kFlagResponse = 0x8000;
constexpr uint16_t kFlagRecursionDesired = 0x0100;
constexpr uint16_t kFlagRecursionAvailable = 0x0080;
constexpr uint16_t kTypeA = 1;
constexpr uint16_t kClassInternet = 1;

constexpr size_t kHeaderSize = 12;
// A query asks one question, and has no answer, authority or additional records.
constexpr uint16_t kQuestionCount = 1;
constexpr size_t kRecordCountsSize = 3 * sizeof(uint16_t);
constexpr uint8_t kRootLabel = 0;
constexpr size_t kTypeAndClassSize = 4;
constexpr size_t kTimeToLiveSize = 4;

struct Header {
  uint16_t id, flags, questions, answers;
};

std::optional<Header> ReadHeader(ByteReader& message) {
  const auto bytes = message.Bytes(kHeaderSize);
  if (!bytes) return std::nullopt;
  ByteReader fields(*bytes);
  return Header{*fields.U16BigEndian(), *fields.U16BigEndian(), *fields.U16BigEndian(), *fields.U16BigEndian()};
}

bool BuildQuery(uint16_t id, std::string_view host, PacketWriter& query) {
  query.U16BigEndian(id).U16BigEndian(kFlagRecursionDesired).U16BigEndian(kQuestionCount);
  query.Bytes(std::array<uint8_t, kRecordCountsSize>{});
  while (!host.empty()) {
    const std::string_view label = host.substr(0, host.find('.'));
    if (label.empty() || label.size() > kMaxLabelLength) return false;
    query.U8(label.size()).Bytes(ElementBytes(label));
    host.remove_prefix(std::min(label.size() + 1, host.size()));
  }
  query.U8(kRootLabel).U16BigEndian(kTypeA).U16BigEndian(kClassInternet);
  return query.size() <= kMaxQuerySize;
}

bool IsCompressionPointer(uint8_t length) { return length >= 0xC0; }

// Steps over a name without following it: a compression pointer always ends one.
bool SkipName(ByteReader& message) {
  while (const auto length = message.U8()) {
    if (*length == kRootLabel) return true;
    if (IsCompressionPointer(*length)) return message.Skip(1);
    if (!message.Skip(*length)) return false;
  }
  return false;
}

std::nullopt_t Reject(const char* reason) {
  DebugPrint("%a\n", reason);
  return std::nullopt;
}

std::optional<EFI_IPv4_ADDRESS> FindAddress(ByteReader& answer, uint16_t records) {
  for (; records > 0 && SkipName(answer); --records) {
    const auto type = answer.U16BigEndian();
    const auto record_class = answer.U16BigEndian();
    const auto length = answer.Skip(kTimeToLiveSize) ? answer.U16BigEndian() : std::nullopt;
    const auto data = length ? answer.Bytes(*length) : std::nullopt;
    if (!data) break;
    DebugPrint("AnswerLen = %d\n", *length);
    if (type != kTypeA || record_class != kClassInternet) continue;
    if (data->size() != sizeof(EFI_IPv4_ADDRESS)) break;
    return ReadAt<EFI_IPv4_ADDRESS>(*data, 0);
  }
  return Reject("no IP answer!");
}

EFI_STATUS Resolve(DNSptr& dns, std::string_view host, const char* caller) {
  const uint16_t id = GetTimeSeededRandom();
  DebugPrint("%a TransactionID = %X\n", caller, id);
  PacketWriter query;
  if (!BuildQuery(id, host, query)) return kDnsRejected;

  EFI_STATUS status = dns.udp.DNSTransmit(query);
  if (EFI_ERROR(status)) return Logged(status, "DNSTransmit Fail\n");
  DebugPrint("DNS Receive\n");
  status = dns.udp.UDPReceive();
  if (EFI_ERROR(status)) return Logged(status, "DNS Receive Fail: %r\n");

  DebugPrint("UDP DEBUG: Rx Flag is set\n");
  Buffer answer;
  status = dns.udp.TakeDatagram(answer);
  if (EFI_ERROR(status)) return Logged(status, "Fail x\n");
  DebugPrint("RxData size = %d\nRxData = %a\n", answer.size(), HexDump(answer));

  const auto address = CheckDnsResponse(query, answer);
  if (!address) return kDnsRejected;
  gResolvedServerAddress = *address;
  DebugPrint("RemoteIP = %a\n", AddressText(*address));
  return EFI_SUCCESS;
}

}  // namespace

std::optional<EFI_IPv4_ADDRESS> CheckDnsResponse(ByteSpan query_bytes, ByteSpan answer_bytes) {
  ByteReader query(query_bytes), answer(answer_bytes);
  const auto asked = ReadHeader(query), header = ReadHeader(answer);
  if (!asked || !header || header->id != asked->id) return Reject("Transaction ID wrong!");
  if (!(header->flags & (kFlagResponse | kFlagRecursionDesired)) || !(header->flags & kFlagRecursionAvailable)) {
    return Reject("Query error: not standard query!");
  }
  if (header->questions != asked->questions) return Reject("question count wrong!");

  const auto asked_name = query.Bytes(query.Remaining() - kTypeAndClassSize);
  const auto name = asked_name ? answer.Bytes(asked_name->size()) : std::nullopt;
  if (!name || !std::ranges::equal(*name, *asked_name)) return Reject("question query wrong!");
  const auto type = answer.U16BigEndian();
  const auto question_class = answer.U16BigEndian();
  if (type != kTypeA && question_class != kClassInternet) return Reject("Not Type A,Class IN!");
  return FindAddress(answer, header->answers);
}

EFI_STATUS DNSInit(KORU_DNS_PROTOCOL* self, DNSptr** dns, const EFI_IPv4_ADDRESS* subnet_mask) {
  DebugPrint("DNS Init Start\n");
  *dns = new DNSptr{Udp4pack(gDnsStationAddress, *subnet_mask, gDnsServerAddress), self->ImageHandle};
  return EFI_SUCCESS;
}

EFI_STATUS DNSConnect(KORU_DNS_PROTOCOL*, EFI_HANDLE controller, const EFI_IP4_IPCONFIG_DATA* routes, DNSptr* dns) {
  if (!controller) return EFI_INVALID_PARAMETER;
  Udp4pack& udp = dns->udp;
  DebugPrint("DNS Connect start\nOpen UDP4 Protocol\nDeviceHandle=%x\n", controller);
  EFI_STATUS status = udp.Udp4OpenChild(controller, dns->image_handle);
  if (EFI_ERROR(status)) return Logged(status, "Open Udp4 Protocol Fail\n");

  DebugPrint("Initialize UDP4 Instance Data\n");
  status = Logged(udp.Udp4InitializeInstanceData(), "Initialize UDP4 Instance Data Fail\n");
  if (!EFI_ERROR(status)) {
    DebugPrint("Configure UDP4 Instance\n");
    status = Logged(udp.Udp4Configure(), "Configure UDP4 Instance Fail\n");
  }
  if (!EFI_ERROR(status) && routes) status = Logged(udp.DNSAddRoutes(*routes), "DNS add route table fail\n");
  if (!EFI_ERROR(status)) status = udp.ReadStationPort();
  if (EFI_ERROR(status)) udp.Udp4CloseChild();
  return status;
}

EFI_STATUS DNS_GetIPbyName(KORU_DNS_PROTOCOL*, DNSptr* dns, const char* host) {
  return Resolve(*dns, host, "DNS_GetIPbyName");
}

EFI_STATUS DNS_GetIdxIPbyName(KORU_DNS_PROTOCOL*, DNSptr* dns) {
  return Resolve(*dns, kIndexHost, "DNS_GetIdxIPbyName");
}
