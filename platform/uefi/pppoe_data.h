// The PPPoE session that setup has opened, for the board's driver that carries IP over it.
#pragma once

#include "platform/uefi/network.h"

inline constexpr uint16_t kEtherTypePppoeDiscovery = 0x8863;
inline constexpr uint16_t kEtherTypePppoeSession = 0x8864;
inline constexpr uint8_t kPppoeVersionType = 0x11;
inline constexpr uint16_t kPppProtocolIp = 0x0021;

struct KoruPppoeData {
  static constexpr EFI_GUID kGuid = Guid("A9ED37BF-4A20-469B-86C2-B90FB6F3F7F4");

  uint8_t Active;
  EthernetAddress ClientAddress;
  EthernetAddress ServerAddress;
  uint8_t Reserved;
  uint16_t EtherType;
  uint8_t VersionType;
  uint8_t Code;
  std::array<uint8_t, 2> SessionId;  // As on the wire, unlike the two numbers around it.
  uint16_t PppProtocol;
};
static_assert(sizeof(KoruPppoeData) == 22 && offsetof(KoruPppoeData, SessionId) == 18);
