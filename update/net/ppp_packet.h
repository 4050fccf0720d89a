// The packets of PPP's control protocols (RFC 1661), and their option lists.
#pragma once

#include <optional>
#include <vector>

#include "platform/base/byte_reader.h"

enum PppProtocol : uint16_t { kPppIpcp = 0x8021, kPppLcp = 0xC021, kPppPap = 0xC023, kPppChap = 0xC223 };

enum PppCode : uint8_t {
  kConfigureRequest = 1,
  kConfigureAck,
  kConfigureNak,
  kConfigureReject,
  kTerminateRequest,
  kTerminateAck,
  kCodeReject,
  kProtocolReject,
  kEchoRequest,
  kEchoReply,
  kDiscardRequest,
};

struct PppPacket {
  static constexpr size_t kHeaderSize = 4;

  // Nothing when the length field does not fit the bytes. Padding is dropped.
  static std::optional<PppPacket> Parse(ByteSpan bytes);

  ByteSpan Data() const { return whole.subspan(kHeaderSize); }

  uint8_t code;
  uint8_t identifier;
  ByteSpan whole;
};

struct PppOption {
  static constexpr size_t kHeaderSize = 2;

  ByteSpan Value() const { return whole.subspan(kHeaderSize); }
  // Nothing unless the value has exactly that size.
  template <typename T>
  std::optional<T> As() const {
    return Value().size() == sizeof(T) ? ReadAt<T>(Value(), 0) : std::nullopt;
  }

  uint8_t type;
  ByteSpan whole;
};

using PppOptions = std::vector<PppOption>;

// Nothing when an option is shorter than its header or runs beyond the data.
std::optional<PppOptions> ParsePppOptions(ByteSpan data);

// Where packets go.
class PppLink {
 public:
  virtual EFI_STATUS SendPppPacket(PppProtocol protocol, ByteSpan packet) = 0;
  EFI_STATUS Send(PppProtocol protocol, uint8_t code, uint8_t identifier, ByteSpan data);

 protected:
  ~PppLink() = default;
};

// For a request. It goes on counting from one connection to the next.
uint8_t NextPppIdentifier();
