// What a concentrator sends, from discovery to an open link. Each record is a length, a kind and that many bytes.
// The kind's low six bits say what the bytes are: 0 a discovery frame and 1 a session frame, from the PPPoE header on;
// any other a PPP packet, which gets a sound header. A PPP identifier counts from that of the client's last request in
// that protocol, so that 0 answers it: the client's identifiers go on from one run to the next. Bit 7 sends the frame
// from another machine and bit 6 to the broadcast address. The client must ignore such frames, so the records are then
// run once more without them, and it must do the same; unless the other machine makes an offer, which the client may
// take.
#include <cstdlib>

#include "tests/firmware/firmware.h"
#include "tests/support/fake_network.h"
#include "update/net/pppoe.h"

namespace {

constexpr size_t kProtocolOffset = 20, kCodeOffset = 22, kIdentifierOffset = 23;
constexpr uint8_t kFromStranger = 0x80, kToEveryone = 0x40, kWhat = 0x3F;
constexpr EthernetAddress kConcentrator = {2}, kStranger = {2, 0, 0, 0, 0, 9};

ByteReader gRecords;
bool gLeaveOutStrays;
std::map<uint16_t, uint8_t> gIdentifiers;

uint16_t ProtocolOf(const Frame& frame) { return ReadAt<uint16_t>(frame, kProtocolOffset).value_or(0); }

void DeliverNext(EFI_EVENT, void* card) {
  const auto length = gRecords.U8(), kind = gRecords.U8();
  const auto bytes = kind ? gRecords.Bytes(*length) : std::nullopt;
  if (!bytes || (gLeaveOutStrays && (*kind & (kFromStranger | kToEveryone)))) return;
  const uint8_t what = *kind & kWhat;
  PacketWriter head;
  head.Bytes(*kind & kToEveryone ? kBroadcastAddress : FakeNetworkCard::kAddress);
  head.Bytes(*kind & kFromStranger ? kStranger : kConcentrator);
  head.U16BigEndian(what == 0 ? kEtherTypePppoeDiscovery : kEtherTypePppoeSession);
  if (what > 1) head.U8(kPppoeVersionType).U8(kSessionData).U16BigEndian(1).U16BigEndian(*length);
  head.Bytes(*bytes);

  Frame frame(head.data(), head.data() + head.size());
  if (what > 1 && frame.size() > kIdentifierOffset) frame[kIdentifierOffset] += gIdentifiers[ProtocolOf(frame)];
  static_cast<FakeNetworkCard*>(card)->Deliver(frame);
}

// Whether some records are to be left out, and none is another machine's offer. The records are read as DeliverNext
// reads them.
bool HasStraysOnly(ByteSpan input) {
  constexpr uint8_t kOffer = 7;
  bool strays = false;
  for (ByteReader records(input); !records.AtEnd();) {
    const auto length = records.U8(), kind = records.U8();
    const auto bytes = kind ? records.Bytes(*length) : std::nullopt;
    if (!bytes) continue;
    if (*kind == kFromStranger && bytes->size() >= 2 && (*bytes)[1] == kOffer) return false;
    strays |= (*kind & (kFromStranger | kToEveryone)) != 0;
  }
  return strays;
}

// What the client did: its results and, for each frame that it sent, the headers up to the PPP code, as the client's
// identifiers differ from run to run.
struct Outcome {
  EFI_STATUS discovery = EFI_NOT_STARTED, session = EFI_NOT_STARTED;
  EFI_IPv4_ADDRESS local{}, dns{};
  std::vector<Frame> sent;

  bool operator==(const Outcome& other) const {
    return discovery == other.discovery && session == other.session && !std::memcmp(&local, &other.local, 4) &&
           !std::memcmp(&dns, &other.dns, 4) && sent == other.sent;
  }
};

Outcome Connect(fake::Machine& machine, FakeNetworkCard& card, ByteSpan input, bool leave_out_strays) {
  // LCP's magic number comes from the clock, so every run starts at the same time of day.
  machine.events.Advance(kTimerSecond - machine.events.Now() % kTimerSecond);
  if (!machine.rtc.Set({.Year = 2024, .Month = 3, .Day = 15, .Hour = 12})) std::abort();
  Outcome outcome;
  gRecords = ByteReader(input);
  gLeaveOutStrays = leave_out_strays;
  gIdentifiers.clear();
  card.on_frame = [&outcome](const Frame& frame) {
    if (ReadAt<uint8_t>(frame, kCodeOffset) == 1) gIdentifiers[ProtocolOf(frame)] = frame[kIdentifierOffset];
    outcome.sent.emplace_back(frame.begin(), frame.begin() + std::min(frame.size(), kIdentifierOffset));
  };
  {
    constexpr uint64_t kFramePeriod = 20 * kTimerMillisecond;
    const ScopedEvent sender = ScopedEvent::Timer(TimerPeriodic, kFramePeriod, DeliverNext, &card);
    ConfigPtr config;
    config.SetLogin(u"account", u"password");
    PPPOEService service(gImageHandle, config);
    if (service.PPPOEEnvironmentInit(card.handle) || service.StartTimer()) std::abort();
    outcome.discovery = service.Discovery();
    if (outcome.discovery == EFI_SUCCESS) outcome.session = service.Session(outcome.local, outcome.dns);
    machine.events.Advance(gRecords.Remaining() / 2 * kFramePeriod);
    service.PPPOE_Stop();
  }
  card.on_frame = [](const Frame&) {};
  if (card.Outstanding() != 0) std::abort();
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fake::Machine& machine = fake::PowerOn();
  static FakeNetworkCard& card = *new FakeNetworkCard;
  machine.status_codes.log.clear();
  const ByteSpan input(data, size);
  const Outcome outcome = Connect(machine, card, input, false);
  if (HasStraysOnly(input) && !(Connect(machine, card, input, true) == outcome)) std::abort();
  return 0;
}
