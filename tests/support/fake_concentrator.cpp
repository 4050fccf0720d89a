#include "tests/support/fake_concentrator.h"

#include "platform/base/byte_reader.h"
#include "platform/base/strings.h"

namespace {

constexpr uint8_t kPadi = 0x09, kPadr = 0x19;
constexpr size_t kPppoeHeaderEnd = 20;
constexpr uint16_t kTagServiceName = 0x0101, kTagHostUniq = 0x0103;

std::optional<ByteSpan> FindTag(const Frame& frame, uint16_t wanted) {
  ByteReader tags(ByteSpan(frame).subspan(std::min(frame.size(), kPppoeHeaderEnd)));
  while (const auto type = tags.U16BigEndian()) {
    const auto length = tags.U16BigEndian();
    const auto value = length ? tags.Bytes(*length) : std::nullopt;
    if (!value) break;
    if (type == wanted) return value;
  }
  return std::nullopt;
}

std::string_view AsText(ByteSpan bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

std::string HexText(ByteSpan bytes) {
  std::string text;
  for (const uint8_t byte : bytes) text += Format("%02x", byte);
  for (char& digit : text) digit = ToLower(digit);
  return text;
}

}  // namespace

Concentrator::Concentrator(FakeNetworkCard& on) : card(on) {
  card.on_frame = [this](const Frame& frame) { frame[15] ? OnDiscovery(frame) : OnSession(frame); };
}

void Concentrator::GrantAddresses() {
  card.on_frame = [this, answer = card.on_frame](const Frame& frame) {
    if (frame.size() > 28 && frame[20] == 0x80 && frame[28] == 10) {
      answers["8021 01"] = {"8021 02 II 0004", "8021 01 01 000a 03060a400001"};
    }
    answer(frame);
  };
}

void Concentrator::GrantAddressesWithoutDns() {
  answers["8021 01"] = {"8021 04 II 0010 810600000000 830600000000"};
  card.on_frame = [this, answer = card.on_frame](const Frame& frame) {
    const bool asks_for_dns = frame.size() > 32 && frame[32] == 0x81;
    if (frame.size() > 28 && frame[20] == 0x80 && !asks_for_dns) {
      answers["8021 01"] = {"8021 03 II 000a 03060a400064"};
      if (frame[28] == 10) answers["8021 01"] = {"8021 02 II 0004", "8021 01 01 000a 03060a400001"};
    }
    answer(frame);
  };
}

void Concentrator::OnDiscovery(const Frame& frame) {
  requests.push_back(frame);
  const ByteSpan host_uniq = FindTag(frame, kTagHostUniq).value_or(ByteSpan());
  const uint8_t counter = host_uniq.empty() ? 0 : host_uniq[0];
  if (frame[15] == kPadi && offers_for(AsText(FindTag(frame, kTagServiceName).value_or(ByteSpan())))) {
    Send(pado_head + "8863 1107 0000", pado, "UU", counter);
  }
  if (frame[15] == kPadr) Send(pads_head + "8863 1165 1234", pads, "UU", counter);
}

void Concentrator::OnSession(const Frame& frame) {
  const ByteSpan ppp = ByteSpan(frame).subspan(kPppoeHeaderEnd);
  packets.push_back(HexText(ppp.first(2)) + " " + HexText(ppp.subspan(2, 1)) + " " + HexText(ppp.subspan(6)));
  const std::string request = Format("%02X%02X %02X", frame[20], frame[21], frame[22]);
  for (const char* answer : answers[request]) Send(session_head, answer, "II", frame[23]);
}

void Concentrator::Send(const std::string& head, std::string payload, const char* mark, uint8_t value) {
  if (const size_t at = payload.find(mark); *mark && at != payload.npos) payload.replace(at, 2, Format("%02X", value));
  card.Deliver(HexBytes(head + Format("%04X", HexBytes(payload).size() + overstated) + payload));
}

std::vector<uint8_t> Concentrator::Codes() const {
  std::vector<uint8_t> codes;
  for (const Frame& request : requests) codes.push_back(request[15]);
  return codes;
}

std::vector<std::string> Concentrator::Services() const {
  std::vector<std::string> services;
  for (const Frame& request : requests) {
    services.emplace_back(AsText(FindTag(request, kTagServiceName).value_or(ByteSpan())));
  }
  return services;
}
