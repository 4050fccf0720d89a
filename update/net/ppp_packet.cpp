#include "update/net/ppp_packet.h"

#include "platform/base/packet_writer.h"

std::optional<PppPacket> PppPacket::Parse(ByteSpan bytes) {
  ByteReader reader(bytes);
  const auto code = reader.U8(), identifier = reader.U8();
  const auto length = reader.U16BigEndian();
  if (!length || *length < kHeaderSize || *length > bytes.size()) return std::nullopt;
  return PppPacket{*code, *identifier, bytes.first(*length)};
}

std::optional<PppOptions> ParsePppOptions(ByteSpan data) {
  PppOptions options;
  for (ByteReader reader(data); !reader.AtEnd();) {
    const auto length = ReadAt<uint8_t>(reader.Rest(), 1);
    const auto whole = length >= PppOption::kHeaderSize ? reader.Bytes(*length) : std::nullopt;
    if (!whole) return std::nullopt;
    options.push_back({whole->front(), *whole});
  }
  return options;
}

EFI_STATUS PppLink::Send(PppProtocol protocol, uint8_t code, uint8_t identifier, ByteSpan data) {
  PacketWriter packet;
  packet.U8(code).U8(identifier).U16BigEndian(PppPacket::kHeaderSize + data.size()).Bytes(data);
  return packet.Overflowed() ? EFI_BAD_BUFFER_SIZE : SendPppPacket(protocol, packet);
}

uint8_t NextPppIdentifier() {
  static uint8_t counter;
  return ++counter;
}
