#include "update/net/pppoe_frame.h"

#include "platform/base/byte_reader.h"
#include "update/net/ppp_packet.h"
#include "update/net/transport.h"

namespace {

constexpr size_t kHeaderSize = 6;
constexpr size_t kTagHeaderSize = 4;
constexpr size_t kMaxTagsSize = 62;
constexpr size_t kLoggedSize = 30;

bool MayHoldLogin(ByteSpan ppp) {
  ByteReader reader(ppp);
  const auto protocol = reader.U16BigEndian();
  const auto code = reader.U8();
  // A reject quotes the packet that it rejects.
  // NOLINTNEXTLINE(misc-redundant-expression): it takes an optional's comparisons with two constants for the same
  return protocol == kPppPap || protocol == kPppChap || code == kCodeReject || code == kProtocolReject;
}

void NoteTag(PppoeTags& tags, uint16_t type, ByteSpan value) {
  constexpr const char* kErrors[] = {"Service-Name-Error", "AC-System-Error", "Generic-Error"};
  if (type == kTagServiceName) tags.service_name = tags.all_service_names.emplace_back(value);
  if (type == kTagAcName) tags.ac_name = value;
  if (type == kTagHostUniq) tags.host_uniq = value;
  if (type == kTagAcCookie) tags.ac_cookie = value;
  if (type >= kTagServiceNameError && type <= kTagGenericError) tags.error = kErrors[type - kTagServiceNameError];
}

}  // namespace

bool PppoeFrame::PPPOECheckHeader(ByteSpan bytes) {
  if (bytes.size() < kHeaderSize) {
    DebugPrint("Receive Discovery Packet Size Error\n");
    return false;
  }
  ByteReader reader(bytes);
  const uint8_t version_type = *reader.U8();
  code = *reader.U8();
  session_id = *reader.U16BigEndian();
  const uint16_t length = *reader.U16BigEndian();
  if (version_type != kPppoeVersionType) {
    DebugPrint("Wrong Type: 0x%x\nPacket is Invalid\n", version_type);
    return false;
  }
  const auto claimed = reader.Bytes(length);
  if (!claimed) DebugPrint("Wrong Length: %d\nPacket is Invalid\n", length);
  payload = claimed.value_or(ByteSpan());
  return claimed.has_value();
}

void PppoeFrame::WriteTo(PacketWriter& bytes) const {
  bytes.Bytes(destination).Bytes(source).U16BigEndian(ether_type);
  bytes.U8(kPppoeVersionType).U8(code).U16BigEndian(session_id).U16BigEndian(payload.size()).Bytes(payload);
}

void PppoeFrame::Log(const char* caller) const {
  DebugPrint("%a: Protocol Type=%x, VersionType=%x, code=%02x, Session ID=%04x", caller, ether_type, kPppoeVersionType,
             code, session_id);
  if (ether_type == kEtherTypePppoeSession && MayHoldLogin(payload)) return DebugPrint("\n");
  DebugPrint(", Length=%04x\ndata(first 30 bytes)= %a\n", payload.size(),
             HexDump(payload.first(std::min(payload.size(), kLoggedSize))));
}

std::optional<PppoeTags> PppoeTags::Parse(ByteSpan payload) {
  PppoeTags tags;
  for (ByteReader reader(payload); !reader.AtEnd();) {
    const auto type = reader.U16BigEndian(), length = reader.U16BigEndian();
    const auto value = length ? reader.Bytes(*length) : std::nullopt;
    if (!value || (type == kTagEndOfList && !value->empty())) return std::nullopt;
    if (type == kTagEndOfList) break;
    NoteTag(tags, *type, *value);
  }
  return tags;
}

EFI_STATUS PPPOEAddTag(PacketWriter& tags, PppoeTagType type, ByteSpan value) {
  if (tags.size() + kTagHeaderSize + value.size() > kMaxTagsSize) return EFI_INVALID_PARAMETER;
  tags.U16BigEndian(type).U16BigEndian(value.size()).Bytes(value);
  return EFI_SUCCESS;
}
