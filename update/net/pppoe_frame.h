// PPPoE frames and the tags of its discovery stage (RFC 2516).
#pragma once

#include <optional>
#include <vector>

#include "platform/base/packet_writer.h"
#include "platform/uefi/pppoe_data.h"

inline constexpr EthernetAddress kBroadcastAddress = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

enum PppoeCode : uint8_t { kSessionData = 0, kPado = 0x07, kPadi = 0x09, kPadr = 0x19, kPads = 0x65, kPadt = 0xA7 };

enum PppoeTagType : uint16_t {
  kTagEndOfList = 0,
  kTagServiceName = 0x0101,
  kTagAcName,
  kTagHostUniq,
  kTagAcCookie,
  kTagServiceNameError = 0x0201,
  kTagAcSystemError,
  kTagGenericError,
};

struct PppoeFrame {
  // Fills in the fields that follow the Ethernet header; false, with the reason logged, when they are unsound.
  bool PPPOECheckHeader(ByteSpan bytes);
  void WriteTo(PacketWriter& bytes) const;
  // Logs the header and the start of the payload, but nothing that tells of a password.
  void Log(const char* caller) const;

  EthernetAddress destination{};
  EthernetAddress source{};
  uint16_t ether_type = 0;
  uint8_t code = 0;
  uint16_t session_id = 0;
  ByteSpan payload;
};

// The last tag of each kind.
struct PppoeTags {
  // Nothing when a tag runs beyond the payload.
  static std::optional<PppoeTags> Parse(ByteSpan payload);

  std::optional<ByteSpan> service_name, ac_name, host_uniq, ac_cookie;
  std::vector<ByteSpan> all_service_names;
  const char* error = nullptr;
};

// A tag that would make the frame longer than 82 bytes is left out.
EFI_STATUS PPPOEAddTag(PacketWriter& tags, PppoeTagType type, ByteSpan value);
