#include "update/zip_archive.h"

#include <algorithm>

#include "platform/base/byte_reader.h"
#include "platform/base/debug.h"
#include "update/puff.h"

namespace {

#pragma pack(push, 1)
struct LocalHeader {
  uint8_t ignored[14];
  uint32_t crc;
  uint32_t compressed_size;
  uint32_t size;
  uint16_t name_length;
  uint16_t extra_length;
};
#pragma pack(pop)
static_assert(sizeof(LocalHeader) == 30);

// The server chooses this name, and it is opened on the user's sticks: it must not lead out of the root.
std::optional<std::u16string> PlainFileName(ByteSpan path) {
  std::string_view name(reinterpret_cast<const char*>(path.data()), path.size());
  name.remove_prefix(name.find_last_of("/\\") + 1);
  const bool has_control = std::ranges::any_of(name, [](uint8_t c) { return c < ' '; });
  if (has_control || name.size() > kMaxZipNameLength || name.find_first_not_of(". ") == name.npos) return std::nullopt;
  DebugPrint(" read Zip File C8outFileName = %a\n", name);
  return std::u16string(name.begin(), name.end());
}

}  // namespace

EFI_STATUS UnpackFirstZipEntry(ByteSpan archive, ZipEntry& entry) {
  ByteReader reader(archive);
  const auto header = reader.Read<LocalHeader>();
  if (!header || header->size == 0 || header->size > kMaxUnpackedSize) return EFI_LOAD_ERROR;
  const auto path = reader.Bytes(header->name_length);
  const auto data = reader.Skip(header->extra_length) ? reader.Bytes(header->compressed_size) : std::nullopt;
  const auto name = path && data ? PlainFileName(*path) : std::nullopt;
  if (!name) return EFI_LOAD_ERROR;

  Buffer contents = Buffer::AllocateUninitialized(header->size);
  if (!contents) return EFI_OUT_OF_RESOURCES;
  size_t produced = contents.size(), consumed = data->size();
  DebugPrint("puff \n");
  const PuffStatus status = puff(contents.data(), produced, data->data(), consumed);
  DebugPrint("puff2 \n");

  uint32_t crc = 0;
  const bool complete = status == kPuffDone && produced == contents.size() &&
                        !EFI_ERROR(gBS->CalculateCrc32(contents.data(), produced, &crc));
  if (!complete || crc != header->crc) {
    DebugPrint("Check CRC32 error: %x != %x\n", uint32_t{header->crc}, crc);
    return EFI_CRC_ERROR;
  }
  DebugPrint("Check CRC32 ok!!\n");
  entry = {*name, std::move(contents)};
  return EFI_SUCCESS;
}
