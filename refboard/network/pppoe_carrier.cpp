#include "refboard/network/pppoe_carrier.h"

#include <list>

#include "platform/base/byte_reader.h"
#include "platform/base/guards.h"
#include "platform/base/packet_writer.h"
#include "platform/base/protocol.h"
#include "platform/uefi/pppoe_data.h"
#include "platform/uefi/simple_network.h"

namespace refboard {
namespace {

using Card = EFI_SIMPLE_NETWORK_PROTOCOL;

constexpr uint16_t kEtherTypeIp = 0x0800;
constexpr uint16_t kEtherTypeArp = 0x0806;
constexpr uint16_t kArpRequest = 1;
constexpr uint16_t kArpReply = 2;

constexpr uint16_t Swapped(uint16_t number) { return __builtin_bswap16(number); }

// The numbers in these three are big-endian.
struct EthernetHeader {
  EthernetAddress destination;
  EthernetAddress source;
  uint16_t type;
};

struct SessionHeader {
  uint8_t version_type;
  uint8_t code;
  std::array<uint8_t, 2> session_id;
  uint16_t length;  // Counts the protocol as well.
  uint16_t protocol;
};

struct ArpPacket {
  uint8_t address_formats[6];
  uint16_t operation;
  EthernetAddress sender;
  EFI_IPv4_ADDRESS sender_ip;
  EthernetAddress target;
  EFI_IPv4_ADDRESS target_ip;
};
static_assert(sizeof(EthernetHeader) == 14 && sizeof(SessionHeader) == 8 && sizeof(ArpPacket) == 28);

class Carrier {
 public:
  explicit Carrier(Card* card) : card_(card), driver_(*card) {}
  bool Serves(const Card* card) const { return card == card_; }

  EFI_STATUS Transmit(size_t header_size, size_t size, void* buffer, EFI_MAC_ADDRESS* source,
                      EFI_MAC_ADDRESS* destination, uint16_t* type);
  EFI_STATUS Receive(size_t* header_size, size_t* size, void* buffer, EFI_MAC_ADDRESS* source,
                     EFI_MAC_ADDRESS* destination, uint16_t* type);
  EFI_STATUS GetStatus(uint32_t* interrupts, void** sent);

 private:
  // The card reports our frame as sent, and the stack waits to hear of its own.
  struct Wrapped {
    void* original;
    PacketWriter frame;
  };

  const KoruPppoeData* Session() const;
  EFI_STATUS SendWrapped(const KoruPppoeData& session, void* original, ByteSpan packet);
  void AnswerArp(const KoruPppoeData& session, ByteSpan packet);
  EFI_STATUS TakeArpReply(size_t& size, uint8_t* frame);
  void Unwrap(size_t& size, uint8_t* frame) const;

  Card* const card_;
  const Card driver_;
  std::list<Wrapped> in_flight_;
  std::list<void*> swallowed_;
  std::list<PacketWriter> arp_replies_;
};

const KoruPppoeData* Carrier::Session() const {
  const auto* session = LocateProtocol<KoruPppoeData>();
  const bool ours = session && session->Active && session->ClientAddress == card_->Mode->CurrentAddress.Ethernet;
  return ours ? session : nullptr;
}

EFI_STATUS Carrier::Transmit(size_t header_size, size_t size, void* buffer, EFI_MAC_ADDRESS* source,
                             EFI_MAC_ADDRESS* destination, uint16_t* type) {
  const KoruPppoeData* session = Session();
  ByteReader frame({static_cast<const uint8_t*>(buffer), size});
  if (const auto header = session ? frame.Read<EthernetHeader>() : std::nullopt) {
    // With a header size, the header is still for the card to fill in.
    const uint16_t ether_type = header_size && type ? *type : Swapped(header->type);
    if (ether_type == kEtherTypeIp) return SendWrapped(*session, buffer, frame.Rest());
    if (ether_type == kEtherTypeArp) {
      AnswerArp(*session, frame.Rest());
      swallowed_.push_back(buffer);
      return EFI_SUCCESS;
    }
  }
  return driver_.Transmit(card_, header_size, size, buffer, source, destination, type);
}

EFI_STATUS Carrier::SendWrapped(const KoruPppoeData& session, void* original, ByteSpan packet) {
  const EthernetHeader ethernet{session.ServerAddress, session.ClientAddress, Swapped(session.EtherType)};
  const SessionHeader pppoe{session.VersionType, session.Code, session.SessionId,
                            Swapped(packet.size() + sizeof(pppoe.protocol)), Swapped(session.PppProtocol)};
  PacketWriter& frame = in_flight_.emplace_back(Wrapped{original}).frame;
  frame.Bytes(BytesOf(ethernet)).Bytes(BytesOf(pppoe)).Bytes(packet);
  // Setup sends nothing near the size that would need splitting.
  const EFI_STATUS status = frame.Overflowed()
                                ? EFI_INVALID_PARAMETER
                                : driver_.Transmit(card_, 0, frame.size(), frame.data(), nullptr, nullptr, nullptr);
  if (EFI_ERROR(status)) in_flight_.pop_back();
  return status;
}

void Carrier::AnswerArp(const KoruPppoeData& session, ByteSpan packet) {
  auto arp = ReadAt<ArpPacket>(packet, 0);
  // A station that asks for its own address is looking for a duplicate.
  if (!arp || Swapped(arp->operation) != kArpRequest || arp->sender_ip == arp->target_ip) return;
  arp->operation = Swapped(kArpReply);
  arp->target = std::exchange(arp->sender, session.ServerAddress);
  std::swap(arp->sender_ip, arp->target_ip);
  const EthernetHeader ethernet{session.ClientAddress, session.ServerAddress, Swapped(kEtherTypeArp)};
  arp_replies_.emplace_back().Bytes(BytesOf(ethernet)).Bytes(BytesOf(*arp));
}

EFI_STATUS Carrier::GetStatus(uint32_t* interrupts, void** sent) {
  if (sent && !swallowed_.empty()) {
    *sent = swallowed_.front();
    swallowed_.pop_front();
    return interrupts ? driver_.GetStatus(card_, interrupts, nullptr) : EFI_SUCCESS;
  }
  const EFI_STATUS status = driver_.GetStatus(card_, interrupts, sent);
  if (EFI_ERROR(status) || !sent) return status;
  const auto wrapped = std::ranges::find(in_flight_, *sent, [](Wrapped& w) -> void* { return w.frame.data(); });
  if (wrapped != in_flight_.end()) {
    *sent = wrapped->original;
    in_flight_.erase(wrapped);
  }
  return status;
}

EFI_STATUS Carrier::Receive(size_t* header_size, size_t* size, void* buffer, EFI_MAC_ADDRESS* source,
                            EFI_MAC_ADDRESS* destination, uint16_t* type) {
  auto* frame = static_cast<uint8_t*>(buffer);
  const EFI_STATUS status = arp_replies_.empty()
                                ? driver_.Receive(card_, header_size, size, buffer, source, destination, type)
                                : TakeArpReply(*size, frame);
  if (EFI_ERROR(status)) return status;
  Unwrap(*size, frame);

  const auto header = ReadAt<EthernetHeader>({frame, *size}, 0).value_or(EthernetHeader{});
  if (header_size) *header_size = sizeof(header);
  if (source) *source = {header.source};
  if (destination) *destination = {header.destination};
  if (type) *type = Swapped(header.type);
  return status;
}

EFI_STATUS Carrier::TakeArpReply(size_t& size, uint8_t* frame) {
  const ByteSpan reply = arp_replies_.front();
  if (std::exchange(size, reply.size()) < reply.size()) return EFI_BUFFER_TOO_SMALL;
  std::ranges::copy(reply, frame);
  arp_replies_.pop_front();
  return EFI_SUCCESS;
}

void Carrier::Unwrap(size_t& size, uint8_t* frame) const {
  ByteReader reader({frame, size});
  auto ethernet = reader.Read<EthernetHeader>();
  const auto pppoe = reader.Read<SessionHeader>();
  const KoruPppoeData* session =
      ethernet && pppoe && Swapped(ethernet->type) == kEtherTypePppoeSession ? Session() : nullptr;
  if (!session || ethernet->source != session->ServerAddress || pppoe->version_type != session->VersionType ||
      pppoe->code != session->Code || pppoe->session_id != session->SessionId ||
      Swapped(pppoe->protocol) != session->PppProtocol) {
    return;
  }
  const auto packet = reader.Bytes(Swapped(pppoe->length) - sizeof(pppoe->protocol));
  if (!packet) return;
  ethernet->type = Swapped(kEtherTypeIp);
  WriteAt({frame, size}, 0, *ethernet);
  std::memmove(frame + sizeof(*ethernet), packet->data(), packet->size());
  size = sizeof(*ethernet) + packet->size();
}

std::list<Carrier> gCarriers;

Carrier* FindCarrier(const Card* card) {
  const auto found = std::ranges::find_if(gCarriers, [card](const Carrier& carrier) { return carrier.Serves(card); });
  return found != gCarriers.end() ? &*found : nullptr;
}

template <auto kMember, typename... Arguments>
EFI_STATUS Forward(Card* card, Arguments... arguments) {
  const ScopedTpl callback(TPL_CALLBACK);
  return (FindCarrier(card)->*kMember)(arguments...);
}

}  // namespace

void InstallPppoeCarrier() {
  const ScopedTpl callback(TPL_CALLBACK);
  for (EFI_HANDLE handle : LocateHandles<Card>()) {
    Card* card = HandleProtocol<Card>(handle);
    if (FindCarrier(card)) continue;
    gCarriers.emplace_back(card);
    card->Transmit = Forward<&Carrier::Transmit>;
    card->Receive = Forward<&Carrier::Receive>;
    card->GetStatus = Forward<&Carrier::GetStatus>;
  }
}

}  // namespace refboard
