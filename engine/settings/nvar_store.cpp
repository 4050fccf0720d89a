#include "engine/settings/nvar_store.h"

#include "platform/base/byte_reader.h"
#include "platform/base/strings.h"

namespace {

constexpr uint16_t kErasedSize = 0xFFFF;
constexpr uint8_t kErasedAttributes = 0xFF;
constexpr uint8_t kChecksumPresent = 0x01;

bool HasUsableSize(const NVAR_HEADER& header, size_t room) {
  return header.Size != kErasedSize && header.Size > sizeof header && header.Size <= room;
}

bool IsChecksumRight(const NVAR_HEADER& header, ByteSpan contents) {
  auto sum = static_cast<uint8_t>(header.Size + (header.Size >> 8) + header.Attributes);
  for (uint8_t byte : contents) sum += byte;
  return sum == 0;
}

}  // namespace

std::optional<ByteSpan> NVAR_STORE::NvarGetVariable(std::u16string_view name, const EFI_GUID& guid) const {
  for (std::optional<size_t> offset = 0; offset; offset = NvarNextRecord(*offset)) {
    const auto record = ValidRecordAt(*offset);
    if (!record ||
        (record->header.Attributes & (NVAR_HEADER::kValid | NVAR_HEADER::kDataOnly)) != NVAR_HEADER::kValid) {
      continue;
    }
    const auto identity = Identify(*record);
    if (identity && identity->name == name && identity->guid == guid) return NvarGetData(*record);
  }
  return std::nullopt;
}

std::optional<NVAR_STORE::Record> NVAR_STORE::ValidRecordAt(size_t offset) const {
  const auto header = ReadAt<NVAR_HEADER>(image_, offset);
  if (!header || header->Signature != NVAR_HEADER::kSignature || header->Attributes == kErasedAttributes) return {};
  const size_t room = image_.size() - offset;
  if (!HasUsableSize(*header, room)) return {};
  if (header->Next != NVAR_HEADER::kNoNext && (header->Next < header->Size || header->Next >= room)) return {};

  const ByteSpan contents = image_.subspan(offset + sizeof(NVAR_HEADER), header->Size - sizeof(NVAR_HEADER));
  if (!(header->Attributes & NVAR_HEADER::kExtendedHeader)) return Record{offset, *header, contents};

  // The extended header ends the record: its attributes come first and its own size last.
  const size_t extended = ReadAt<uint16_t>(contents, contents.size() - sizeof(uint16_t)).value_or(0);
  if (extended <= sizeof(uint16_t) || extended > contents.size()) return {};
  const ByteSpan body = contents.first(contents.size() - extended);
  const bool checked = (header->Attributes & NVAR_HEADER::kValid) && (contents[body.size()] & kChecksumPresent);
  if (checked && !IsChecksumRight(*header, contents)) return {};
  return Record{offset, *header, body};
}

// A damaged record is stepped over as long as its size can be believed.
std::optional<size_t> NVAR_STORE::NvarNextRecord(size_t offset) const {
  const auto header = ReadAt<NVAR_HEADER>(image_, offset);
  if (!header || !HasUsableSize(*header, image_.size() - offset)) return std::nullopt;
  return offset + header->Size;
}

std::optional<NVAR_STORE::Identity> NVAR_STORE::Identify(const Record& record) const {
  ByteReader body(record.body);
  std::optional<EFI_GUID> guid;
  if (record.header.Attributes & NVAR_HEADER::kInlineGuid) {
    guid = body.Read<EFI_GUID>();
  } else if (const auto index = body.U8(); index && (*index + 1u) * sizeof(EFI_GUID) <= image_.size()) {
    guid = ReadAt<EFI_GUID>(image_, image_.size() - (*index + 1u) * sizeof(EFI_GUID));
  }

  std::optional<std::u16string> name;
  if (!(record.header.Attributes & NVAR_HEADER::kAsciiName)) {
    name = body.Ucs2Text();
  } else if (const auto ascii = body.AsciiText()) {
    name = Widen(*ascii);
  }
  if (!guid || !name) return std::nullopt;
  return Identity{*guid, std::move(*name), body.Rest()};
}

std::optional<ByteSpan> NVAR_STORE::NvarGetData(Record record) const {
  // Each step leads forward by at least a record's size, so the chain ends.
  while (record.header.Next != NVAR_HEADER::kNoNext) {
    const auto next = ValidRecordAt(record.offset + record.header.Next);
    if (!next) break;
    record = *next;
  }
  if (record.header.Attributes & NVAR_HEADER::kDataOnly) return record.body;
  const auto identity = Identify(record);
  return identity ? std::optional(identity->data) : std::nullopt;
}
