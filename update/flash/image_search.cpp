#include "update/flash/image_search.h"

#include <lzma.h>

#include <algorithm>

#include "platform/base/byte_reader.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/flash_module.h"
#include "platform/uefi/section_codecs.h"

namespace {

constexpr size_t kVolumeAlignment = 4096;
constexpr size_t kFileAlignment = 8;
constexpr size_t kSectionAlignment = 4;

struct VolumeHeader {
  static constexpr uint32_t kSignature = 0x4856465F;  // "_FVH"

  uint8_t Reserved0[32];
  uint64_t Length;
  uint32_t Signature;
  uint32_t Attributes;
  uint16_t HeaderLength;
  uint16_t Checksum;
  uint16_t ExtHeaderOffset;
  uint16_t Revision;
};
static_assert(sizeof(VolumeHeader) == 56);
constexpr size_t kExtHeaderSizeOffset = 16;

struct FileHeader {
  static constexpr uint8_t kLarge = 0x01;
  static constexpr uint8_t kErased = 0xFF;
  static constexpr size_t kLargeSize = 32;

  EFI_GUID Name;
  uint16_t Checksums;
  uint8_t Type;
  uint8_t Attributes;
  uint32_t Size : 24;
  uint32_t State : 8;
};
static_assert(sizeof(FileHeader) == 24);
constexpr uint8_t kPadFile = 0xF0;

struct SectionHeader {
  static constexpr uint32_t kSizeFollows = 0xFFFFFF;

  uint32_t Size : 24;
  uint32_t Type : 8;
};
static_assert(sizeof(SectionHeader) == 4);

struct Section {
  uint8_t type;
  ByteSpan whole;
  ByteSpan contents;
};

constexpr uint8_t kNotCompressed = 0;
constexpr uint8_t kStandardCompression = 1;

#pragma pack(push, 1)
struct LzmaHeader {
  uint8_t Properties;
  uint32_t DictionarySize;
  uint64_t Size;
};
#pragma pack(pop)

// What a decoder needs beside its output. Charging it for each section also bounds their number.
constexpr size_t kScratchSize = 0x10000;

// The image names the protocol that is called, so only these may be named.
constexpr EFI_GUID kExtractors[] = {kCrc32SectionGuid, kLzmaSectionGuid, kLzmaX86SectionGuid, kWideWindowSectionGuid};

constexpr size_t AlignUp(size_t offset, size_t alignment) { return (offset + alignment - 1) / alignment * alignment; }

// Empty unless a whole volume starts there.
ByteSpan VolumeAt(ByteSpan image, size_t offset) {
  const auto header = ReadAt<VolumeHeader>(image, offset);
  if (!header || header->Signature != VolumeHeader::kSignature) return {};
  const bool fits = header->Length >= sizeof(VolumeHeader) && header->Length <= image.size() - offset;
  return fits ? image.subspan(offset, header->Length) : ByteSpan();
}

size_t FirstFileOffset(ByteSpan volume) {
  const VolumeHeader header = *ReadAt<VolumeHeader>(volume, 0);
  if (header.ExtHeaderOffset == 0) return AlignUp(header.HeaderLength, kFileAlignment);
  const auto size = ReadAt<uint32_t>(volume, header.ExtHeaderOffset + kExtHeaderSizeOffset);
  return size ? AlignUp(size_t{header.ExtHeaderOffset} + *size, kFileAlignment) : volume.size();
}

// Nothing for erased flash too, whose size never fits.
std::optional<Section> SectionAt(ByteSpan run, size_t offset) {
  const auto header = ReadAt<SectionHeader>(run, offset);
  if (!header) return std::nullopt;
  const bool extended = header->Size == SectionHeader::kSizeFollows;
  const size_t header_size = sizeof(SectionHeader) + (extended ? sizeof(uint32_t) : 0);
  const size_t size = extended ? ReadAt<uint32_t>(run, offset + sizeof(SectionHeader)).value_or(0) : header->Size;
  if (size < header_size || size > run.size() - offset) return std::nullopt;
  const ByteSpan whole = run.subspan(offset, size);
  return Section{static_cast<uint8_t>(header->Type), whole, whole.subspan(header_size)};
}

bool DecodeLzma(const LzmaHeader& header, ByteSpan data, Buffer& output) {
  lzma_stream stream = LZMA_STREAM_INIT;
  const ScopeExit end([&stream] { lzma_end(&stream); });
  if (lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK) return false;
  stream.next_out = output.data();
  stream.avail_out = output.size();
  for (const ByteSpan piece : {BytesOf(header), data}) {
    stream.next_in = piece.data();
    stream.avail_in = piece.size();
    const lzma_ret result = lzma_code(&stream, LZMA_RUN);
    if (result != LZMA_OK && result != LZMA_STREAM_END) return false;
  }
  return stream.avail_out == 0;
}

}  // namespace

ByteSpan SkipCapsuleHeader(ByteSpan file) {
  const auto header = ReadAt<FIRMWARE_CAPSULE_HEADER>(file, 0);
  if (!header || header->CapsuleGuid != FIRMWARE_CAPSULE_HEADER::kGuid || header->CapsuleImageSize != file.size()) {
    return file;
  }
  return file.subspan(std::min<size_t>(header->RomImageOffset, file.size()));
}

std::optional<ImageSearch::File> ImageSearch::FindFfsFileInVolumes(ByteSpan image, const EFI_GUID& name) {
  if (depth_ >= kMaxDepth) return std::nullopt;
  const ScopedValue deeper(depth_, depth_ + 1);
  for (size_t offset = 0; offset < image.size();) {
    const ByteSpan volume = VolumeAt(image, offset);
    if (const auto file = volume.empty() ? std::nullopt : FindFileInVolume(volume, name)) return file;
    offset += volume.empty() ? kVolumeAlignment : volume.size();
  }
  return std::nullopt;
}

std::optional<ImageSearch::File> ImageSearch::FindFileInVolume(ByteSpan volume, const EFI_GUID& name) {
  size_t offset = FirstFileOffset(volume);
  while (const auto header = ReadAt<FileHeader>(volume, offset)) {
    const bool large = header->Attributes & FileHeader::kLarge;
    const size_t header_size = large ? FileHeader::kLargeSize : sizeof(FileHeader);
    const size_t size = large ? ReadAt<uint32_t>(volume, offset + sizeof(FileHeader)).value_or(0) : header->Size;
    if (header->State == FileHeader::kErased || size < header_size || size > volume.size() - offset) break;

    const File file = {header->Type, volume.subspan(offset + header_size, size - header_size)};
    if (header->Name == name) return file;
    if (file.type == EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE) {
      const auto inner = FindFileSection(file.contents, EFI_SECTION_FIRMWARE_VOLUME_IMAGE);
      if (const auto found = inner ? FindFfsFileInVolumes(*inner, name) : std::nullopt) return found;
    }
    offset = AlignUp(offset + size, kFileAlignment);
  }
  return std::nullopt;
}

std::optional<ByteSpan> ImageSearch::FindFileSection(ByteSpan image, const EFI_GUID& name, uint8_t type) {
  const std::optional<File> file = FindFfsFileInVolumes(image, name);
  if (!file || file->type == EFI_FV_FILETYPE_RAW || file->type == kPadFile) return std::nullopt;
  return FindFileSection(file->contents, type);
}

std::optional<ByteSpan> ImageSearch::FindFileSection(ByteSpan sections, uint8_t type) {
  if (depth_ >= kMaxDepth) return std::nullopt;
  const ScopedValue deeper(depth_, depth_ + 1);
  size_t offset = 0;
  while (const std::optional<Section> section = SectionAt(sections, offset)) {
    if (section->type == type) return section->contents;
    ByteSpan inner;
    if (section->type == EFI_SECTION_GUID_DEFINED) inner = ExtractGuidDefinedSection(section->whole, section->contents);
    if (section->type == EFI_SECTION_COMPRESSION) inner = ExpandCompressedSection(section->contents);
    if (const auto found = FindFileSection(inner, type)) return found;
    offset = AlignUp(offset + section->whole.size(), kSectionAlignment);
  }
  return std::nullopt;
}

ByteSpan ImageSearch::ExpandCompressedSection(ByteSpan contents) {
  ByteReader reader(contents);
  // The packed data states its expanded size again.
  const std::optional<uint8_t> compression = reader.Skip(sizeof(uint32_t)) ? reader.U8() : std::nullopt;
  if (!compression) return {};
  if (compression == kNotCompressed) return reader.Rest();
  return compression == kStandardCompression ? ExpandStandard(reader.Rest()) : ExpandLzma(reader.Rest());
}

ByteSpan ImageSearch::ExpandStandard(ByteSpan packed) {
  auto* service = LocateProtocol<EFI_DECOMPRESS_PROTOCOL>();
  const auto packed_size = static_cast<uint32_t>(packed.size());
  uint32_t size = 0;
  uint32_t scratch_size = 0;
  if (!service || EFI_ERROR(service->GetInfo(service, packed.data(), packed_size, &size, &scratch_size))) return {};
  if (!Spend(size)) return {};
  Buffer output = Buffer::Allocate(size);
  Buffer scratch = Buffer::Allocate(scratch_size);
  if (!output || !scratch) return {};
  const EFI_STATUS status =
      service->Decompress(service, packed.data(), packed_size, output.data(), size, scratch.data(), scratch_size);
  return EFI_ERROR(status) ? ByteSpan() : Keep(std::move(output));
}

ByteSpan ImageSearch::ExpandLzma(ByteSpan packed) {
  ByteReader reader(packed);
  std::optional<LzmaHeader> header = reader.Read<LzmaHeader>();
  if (!header || reader.AtEnd()) return {};
  const auto size = static_cast<uint32_t>(header->Size);
  if (!Spend(size)) return {};
  header->Size = size;
  // The decoder allocates the whole dictionary, of which no more than the output's size can be used.
  if (header->DictionarySize > size) header->DictionarySize = size;
  Buffer output = Buffer::AllocateUninitialized(size);
  return output && DecodeLzma(*header, reader.Rest(), output) ? Keep(std::move(output)) : ByteSpan();
}

ByteSpan ImageSearch::ExtractGuidDefinedSection(ByteSpan section, ByteSpan contents) {
  const auto fields = ReadAt<GUID_DEFINED_SECTION_FIELDS>(contents, 0);
  if (!fields || std::ranges::find(kExtractors, fields->Definition) == std::end(kExtractors)) return {};
  const size_t fields_end = section.size() - contents.size() + sizeof *fields;
  if (fields->DataOffset < fields_end || fields->DataOffset + sizeof(SectionHeader) > section.size()) return {};
  const auto* extractor = LocateProtocol<EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL>(fields->Definition);
  if (!extractor || !Spend(0)) return {};

  void* data = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  if (EFI_ERROR(extractor->ExtractSection(extractor, section.data(), &data, &size, &authentication))) return {};
  Buffer output = Buffer::Adopt(data, size);
  return Spend(size) ? Keep(std::move(output)) : ByteSpan();
}

// Going over the budget uses it up, which ends all unpacking.
bool ImageSearch::Spend(size_t size) {
  const bool affordable = budget_ >= kScratchSize && size <= budget_ - kScratchSize;
  budget_ = affordable ? budget_ - kScratchSize - size : 0;
  return affordable;
}

ByteSpan ImageSearch::Keep(Buffer expansion) { return expansions_.emplace_back(std::move(expansion)); }
