// Reads the image of a variable store in the NVAR record format, as StdDefaults and MfgDefaults hold one.
#pragma once

#include <optional>
#include <string_view>

#include "platform/base/pool.h"

#pragma pack(push, 1)
struct NVAR_HEADER {
  static constexpr uint32_t kSignature = 0x5241564E;  // "NVAR"
  static constexpr uint32_t kNoNext = 0xFFFFFF;

  static constexpr uint8_t kAsciiName = 0x02;
  static constexpr uint8_t kInlineGuid = 0x04;  // otherwise an index into the GUIDs at the end of the image
  static constexpr uint8_t kDataOnly = 0x08;    // a later version of a variable
  static constexpr uint8_t kExtendedHeader = 0x10;
  static constexpr uint8_t kValid = 0x80;

  uint32_t Signature;
  uint16_t Size;
  uint32_t Next : 24;  // from this record to its next version
  uint32_t Attributes : 8;
};
#pragma pack(pop)
static_assert(sizeof(NVAR_HEADER) == 10);

class NVAR_STORE {
 public:
  explicit NVAR_STORE(ByteSpan image) : image_(image) {}

  // The data of the variable's newest valid version, inside the image.
  std::optional<ByteSpan> NvarGetVariable(std::u16string_view name, const EFI_GUID& guid) const;

 private:
  struct Record {
    size_t offset;
    NVAR_HEADER header;
    ByteSpan body;  // between the header and the extended header
  };
  struct Identity {
    EFI_GUID guid;
    std::u16string name;
    ByteSpan data;
  };

  std::optional<Record> ValidRecordAt(size_t offset) const;
  std::optional<size_t> NvarNextRecord(size_t offset) const;
  std::optional<Identity> Identify(const Record& record) const;
  std::optional<ByteSpan> NvarGetData(Record record) const;

  ByteSpan image_;
};
