// The UDP4 instance under the DNS client. A send or a receive that times out closes it, so that nothing can complete
// later into memory that is gone.
#pragma once

#include "platform/uefi/udp4.h"
#include "update/net/transport.h"

class Udp4pack {
 public:
  Udp4pack(const EFI_IPv4_ADDRESS& station, const EFI_IPv4_ADDRESS& subnet_mask, const EFI_IPv4_ADDRESS& server);
  ~Udp4pack() { Udp4CloseChild(); }

  EFI_STATUS Udp4OpenChild(EFI_HANDLE device, EFI_HANDLE agent);
  EFI_STATUS Udp4CloseChild();
  EFI_STATUS Udp4InitializeInstanceData();
  EFI_STATUS Udp4Configure();
  EFI_STATUS DNSAddRoutes(const EFI_IP4_IPCONFIG_DATA& info);
  // Learns the port that the firmware has assigned.
  EFI_STATUS ReadStationPort();

  EFI_STATUS DNSTransmit(ByteSpan data);
  // Succeeds when the token completes; TakeDatagram() then gives the token's own status.
  EFI_STATUS UDPReceive();
  EFI_STATUS TakeDatagram(Buffer& datagram);

 private:
  EFI_STATUS Await(const Completion& completion, EFI_UDP4_COMPLETION_TOKEN& token);

  EFI_UDP4_CONFIG_DATA config_;
  EFI_UDP4_SESSION_DATA session_{};
  EFI_UDP4_TRANSMIT_DATA transmit_data_{};
  EFI_UDP4_COMPLETION_TOKEN transmit_token_{};
  EFI_UDP4_COMPLETION_TOKEN receive_token_{};
  Completion transmitted_;
  Completion received_;
  ServiceChild<EFI_UDP4_PROTOCOL> udp_;
};
