// The DNS client: one question for one A record, to one server (RFC 1035).
#pragma once

#include <optional>

#include "update/net/protocols.h"
#include "update/net/udp4_pack.h"

// The answer gave no address. It is a warning, so EFI_ERROR() does not see it.
inline constexpr EFI_STATUS kDnsRejected = 1;

// The caller sets these two before DNSInit.
inline EFI_IPv4_ADDRESS gDnsStationAddress;
inline EFI_IPv4_ADDRESS gDnsServerAddress;
// The last address that was resolved. HTTPConnect connects to it.
inline EFI_IPv4_ADDRESS gResolvedServerAddress;

struct DNSptr {
  Udp4pack udp;
  EFI_HANDLE image_handle;
};

EFI_STATUS DNSInit(KORU_DNS_PROTOCOL* self, DNSptr** dns, const EFI_IPv4_ADDRESS* subnet_mask);
EFI_STATUS DNSConnect(KORU_DNS_PROTOCOL*, EFI_HANDLE controller, const EFI_IP4_IPCONFIG_DATA* routes, DNSptr* dns);
EFI_STATUS DNS_GetIPbyName(KORU_DNS_PROTOCOL*, DNSptr* dns, const char* host);
EFI_STATUS DNS_GetIdxIPbyName(KORU_DNS_PROTOCOL*, DNSptr* dns);

// The first address in the answer to this query.
std::optional<EFI_IPv4_ADDRESS> CheckDnsResponse(ByteSpan query, ByteSpan answer);
