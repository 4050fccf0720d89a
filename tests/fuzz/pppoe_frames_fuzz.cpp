// What a concentrator sends, from discovery to an open link. Each record is a length, a kind and that many bytes:
// kind 0 is a discovery frame and 1 a session frame, from the PPPoE header on; any other is a PPP packet, which gets a
// sound header. A PPP identifier of 0 stands for that of the client's last request in that protocol.
#include <cstdlib>

#include "tests/firmware/firmware.h"
#include "tests/support/fake_network.h"
#include "update/net/pppoe.h"

namespace {

constexpr size_t kProtocolOffset = 20, kCodeOffset = 22, kIdentifierOffset = 23;

ByteReader gRecords;
std::map<uint16_t, uint8_t> gIdentifiers;

uint16_t ProtocolOf(const Frame& frame) { return ReadAt<uint16_t>(frame, kProtocolOffset).value_or(0); }

void DeliverNext(EFI_EVENT, void* card) {
  const auto length = gRecords.U8(), kind = gRecords.U8();
  const auto bytes = kind ? gRecords.Bytes(*length) : std::nullopt;
  if (!bytes) return;
  PacketWriter head;
  head.Bytes(FakeNetworkCard::kAddress).Bytes(EthernetAddress{2});
  head.U16BigEndian(kind == 0 ? kEtherTypePppoeDiscovery : kEtherTypePppoeSession);
  if (kind > 1) head.U8(kPppoeVersionType).U8(kSessionData).U16BigEndian(1).U16BigEndian(*length);
  head.Bytes(*bytes);

  Frame frame(head.data(), head.data() + head.size());
  if (kind > 1 && ReadAt<uint8_t>(frame, kIdentifierOffset) == 0) {
    frame[kIdentifierOffset] = gIdentifiers[ProtocolOf(frame)];
  }
  static_cast<FakeNetworkCard*>(card)->Deliver(frame);
}

void NoteRequest(const Frame& frame) {
  if (ReadAt<uint8_t>(frame, kCodeOffset) == 1) gIdentifiers[ProtocolOf(frame)] = frame[kIdentifierOffset];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fake::Machine& machine = fake::PowerOn();
  static FakeNetworkCard& card = *new FakeNetworkCard;
  machine.status_codes.log.clear();
  card.on_frame = NoteRequest;
  gRecords = ByteReader({data, size});
  {
    constexpr uint64_t kFramePeriod = 20 * kTimerMillisecond;
    const ScopedEvent sender = ScopedEvent::Timer(TimerPeriodic, kFramePeriod, DeliverNext, &card);
    ConfigPtr config;
    config.SetLogin(u"account", u"password");
    PPPOEService service(gImageHandle, config);
    EFI_IPv4_ADDRESS local, dns;
    if (service.PPPOEEnvironmentInit(card.handle) || service.StartTimer()) std::abort();
    if (service.Discovery() == EFI_SUCCESS) service.Session(local, dns);
    machine.events.Advance(gRecords.Remaining() / 2 * kFramePeriod);
    service.PPPOE_Stop();
  }
  if (card.Outstanding() != 0) std::abort();
  return 0;
}
