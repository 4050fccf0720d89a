// The TCP4 instance under the HTTP client. A wait that times out closes it.
#pragma once

#include <array>

#include "platform/uefi/tcp4.h"
#include "update/net/transport.h"

class Tcp4pack {
 public:
  Tcp4pack(const EFI_IPv4_ADDRESS& station, const EFI_IPv4_ADDRESS& subnet_mask)
      : station_(station), subnet_mask_(subnet_mask) {}

  EFI_STATUS Tcp4OpenChild(EFI_HANDLE device, EFI_HANDLE agent);
  EFI_STATUS Tcp4CloseChild();
  EFI_STATUS InitializeInstanceData();
  EFI_STATUS Tcp4Configure(const EFI_IPv4_ADDRESS& server);
  EFI_STATUS HTTPAddRoutes(const EFI_IP4_IPCONFIG_DATA& info);

  EFI_STATUS Connect();
  // Does not wait for the text to leave.
  EFI_STATUS HttpTransmit(std::string_view request);
  // The segment is valid until the next call.
  EFI_STATUS Receive(ByteSpan& segment, void (*while_waiting)());
  // Closes the connection in the orderly way, and then the instance.
  EFI_STATUS Disconnect();
  // Whether both ends still have the connection open, as far as the segments that have come in tell.
  bool IsEstablished();

 private:
  static constexpr uint32_t kSegmentSize = 4096;
  // A request of this size or more is refused.
  static constexpr size_t kRequestSize = 1024;

  EFI_STATUS Await(const Completion& completion, void (*while_waiting)() = nullptr);

  const EFI_IPv4_ADDRESS station_;
  const EFI_IPv4_ADDRESS subnet_mask_;
  std::array<char, kRequestSize> request_{};
  std::array<uint8_t, kSegmentSize> segment_{};
  EFI_TCP4_TRANSMIT_DATA transmit_data_{};
  EFI_TCP4_RECEIVE_DATA receive_data_{};
  EFI_TCP4_CONNECTION_TOKEN connect_token_{};
  EFI_TCP4_IO_TOKEN transmit_token_{};
  EFI_TCP4_IO_TOKEN receive_token_{};
  EFI_TCP4_CLOSE_TOKEN close_token_{};
  Completion connected_;
  Completion transmitted_;
  Completion received_;
  Completion closed_;
  ServiceChild<EFI_TCP4_PROTOCOL> tcp_;
};
