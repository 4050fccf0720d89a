#include "update/zip_archive.h"

#include <algorithm>

#include "platform/base/byte_reader.h"
#include "platform/base/debug.h"
#include "update/puff.h"

namespace {

#pragma pack(push, 1)
// The central directory repeats these fields of the local header, with the same meaning.
struct EntryFields {
  uint16_t version;
  uint16_t flags;
  uint16_t method;
  uint32_t modified;
  uint32_t crc;
  uint32_t compressed_size;
  uint32_t size;
  uint16_t name_length;
  uint16_t extra_length;
};

struct LocalHeader {
  uint32_t signature;
  EntryFields entry;
};

struct CentralHeader {
  uint32_t signature;
  uint16_t made_by;
  EntryFields entry;
  uint16_t comment_length;
  uint16_t first_disk;
  uint16_t internal_attributes;
  uint32_t external_attributes;
  uint32_t local_header_offset;
};

struct EndOfCentralDirectory {
  uint32_t signature;
  uint16_t disk;
  uint16_t directory_disk;
  uint16_t disk_entries;
  uint16_t entries;
  uint32_t directory_size;
  uint32_t directory_offset;
  uint16_t comment_length;
};
#pragma pack(pop)
static_assert(sizeof(LocalHeader) == 30);
static_assert(sizeof(CentralHeader) == 46);
static_assert(sizeof(EndOfCentralDirectory) == 22);

constexpr uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr uint32_t kEndOfCentralDirectorySignature = 0x06054B50;
constexpr uint16_t kEncrypted = 1 << 0;
constexpr uint16_t kSizesFollowData = 1 << 3;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
// A zip64 archive keeps its real offsets elsewhere and leaves this in the 32-bit field.
constexpr uint32_t kZip64Marker = UINT32_MAX;

struct EntrySizes {
  uint32_t crc;
  uint32_t compressed_size;
  uint32_t size;
};

// The end record is the last thing in the file, after a comment of up to 64 KB that may hold anything.
std::optional<EndOfCentralDirectory> FindEndOfCentralDirectory(ByteSpan archive) {
  if (archive.size() < sizeof(EndOfCentralDirectory)) return std::nullopt;
  const size_t last = archive.size() - sizeof(EndOfCentralDirectory);
  const size_t first = last - std::min<size_t>(last, UINT16_MAX);
  for (size_t position = last + 1; position-- > first;) {
    const auto end = ReadAt<EndOfCentralDirectory>(archive, position);
    if (end->signature == kEndOfCentralDirectorySignature && end->comment_length <= last - position) return end;
  }
  return std::nullopt;
}

// The sizes that the central directory gives for the entry at the start of the archive.
std::optional<EntrySizes> CentralSizesOfFirstEntry(ByteSpan archive) {
  const auto end = FindEndOfCentralDirectory(archive);
  if (!end || end->directory_offset == kZip64Marker) return std::nullopt;
  ByteReader reader(archive);
  if (!reader.Seek(end->directory_offset)) return std::nullopt;
  for (size_t i = 0; i < end->entries; ++i) {
    const auto record = reader.Read<CentralHeader>();
    if (!record || record->signature != kCentralHeaderSignature) return std::nullopt;
    const EntryFields& entry = record->entry;
    if (record->local_header_offset == 0) return EntrySizes{entry.crc, entry.compressed_size, entry.size};
    if (!reader.Skip(size_t{entry.name_length} + entry.extra_length + record->comment_length)) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<EntrySizes> SizesOf(const EntryFields& header, ByteSpan archive) {
  if (header.flags & kSizesFollowData) return CentralSizesOfFirstEntry(archive);
  return EntrySizes{header.crc, header.compressed_size, header.size};
}

// The server chooses this name, and it is opened on the user's sticks: it must not lead out of the root.
std::optional<std::u16string> PlainFileName(ByteSpan path) {
  std::string_view name(reinterpret_cast<const char*>(path.data()), path.size());
  name.remove_prefix(name.find_last_of("/\\") + 1);
  const bool has_control = std::ranges::any_of(name, [](uint8_t c) { return c < ' '; });
  if (has_control || name.size() > kMaxZipNameLength || name.find_first_not_of(". ") == name.npos) return std::nullopt;
  DebugPrint(" read Zip File C8outFileName = %a\n", name);
  return std::u16string(name.begin(), name.end());
}

// True when `contents` was filled exactly from `data`.
bool Unpack(uint16_t method, ByteSpan data, Buffer& contents) {
  if (method == kStored) {
    if (data.size() != contents.size()) return false;
    std::ranges::copy(data, contents.begin());
    return true;
  }
  size_t produced = contents.size(), consumed = data.size();
  DebugPrint("puff \n");
  const PuffStatus status = puff(contents.data(), produced, data.data(), consumed);
  DebugPrint("puff2 \n");
  return status == kPuffDone && produced == contents.size();
}

}  // namespace

EFI_STATUS UnpackFirstZipEntry(ByteSpan archive, ZipEntry& entry) {
  ByteReader reader(archive);
  const auto local = reader.Read<LocalHeader>();
  const EntryFields* header = local ? &local->entry : nullptr;
  const auto sizes = header ? SizesOf(*header, archive) : std::nullopt;
  if (!sizes || sizes->size == 0 || sizes->size > kMaxUnpackedSize) return EFI_LOAD_ERROR;
  const auto path = reader.Bytes(header->name_length);
  const auto data = reader.Skip(header->extra_length) ? reader.Bytes(sizes->compressed_size) : std::nullopt;
  const auto name = path && data ? PlainFileName(*path) : std::nullopt;
  if (!name) return EFI_LOAD_ERROR;
  if ((header->flags & kEncrypted) || (header->method != kStored && header->method != kDeflated)) {
    DebugPrint("Zip entry with flags %x and method %d cannot be read\n", uint32_t{header->flags},
               uint32_t{header->method});
    return EFI_CRC_ERROR;
  }

  Buffer contents = Buffer::AllocateUninitialized(sizes->size);
  if (!contents) return EFI_OUT_OF_RESOURCES;
  uint32_t crc = 0;
  const bool complete = Unpack(header->method, *data, contents) &&
                        !EFI_ERROR(gBS->CalculateCrc32(contents.data(), contents.size(), &crc));
  if (!complete || crc != sizes->crc) {
    DebugPrint("Check CRC32 error: %x != %x\n", sizes->crc, crc);
    return EFI_CRC_ERROR;
  }
  DebugPrint("Check CRC32 ok!!\n");
  entry = {*name, std::move(contents)};
  return EFI_SUCCESS;
}
