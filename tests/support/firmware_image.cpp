#include "tests/support/firmware_image.h"

#include <algorithm>

#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/section_codecs.h"
#include "refboard/flash/update_header.h"

namespace image {
namespace {

template <typename T>
Bytes Of(const T& value) {
  return {BytesOf(value).begin(), BytesOf(value).end()};
}

Bytes Word(size_t value) { return Of(static_cast<uint32_t>(value)); }

}  // namespace

Bytes Join(std::initializer_list<Bytes> pieces, size_t alignment) {
  Bytes joined;
  for (const Bytes& piece : pieces) {
    joined.resize((joined.size() + alignment - 1) / alignment * alignment, 0xFF);
    joined.insert(joined.end(), piece.begin(), piece.end());
  }
  return joined;
}

Bytes Section(uint8_t type, const Bytes& contents, bool long_form) {
  const size_t type_bits = size_t{type} << 24;
  if (long_form) return Join({Word(type_bits | 0xFFFFFF), Word(8 + contents.size()), contents});
  return Join({Word(type_bits | (4 + contents.size())), contents});
}

Bytes Compressed(uint8_t method, const Bytes& packed) {
  return Section(EFI_SECTION_COMPRESSION, Join({Word(0), {method}, packed}));
}

Bytes GuidDefined(const EFI_GUID& definition, const Bytes& sections) {
  uint32_t crc = 0;
  gBS->CalculateCrc32(sections.data(), sections.size(), &crc);
  return Section(EFI_SECTION_GUID_DEFINED,
                 Join({Of(GUID_DEFINED_SECTION_FIELDS{definition, 28, 0}), Of(crc), sections}));
}

Bytes File(const EFI_GUID& name, uint8_t type, const Bytes& sections, bool long_form) {
  constexpr size_t kValid = 0xF8000000;
  const Bytes size = long_form ? Join({Word(kValid), Of(32 + sections.size())}) : Word(kValid | (24 + sections.size()));
  return Join({Of(name), {0, 0, type, long_form}, size, sections});
}

Bytes Volume(std::initializer_list<Bytes> files, size_t extended_header_size) {
  Bytes header(72 + extended_header_size);
  WriteAt(header, 40, std::array{'_', 'F', 'V', 'H'});
  WriteAt(header, 48, uint16_t{72});
  if (extended_header_size) {
    WriteAt(header, 52, uint16_t{72});
    WriteAt(header, 72 + 16, static_cast<uint32_t>(extended_header_size));
  }
  Bytes volume = Join({Join({header, Join(files, 8)}, 8), {}}, 4096);
  WriteAt(volume, 32, volume.size());
  return volume;
}

Bytes ModuleFile(const Bytes& program) {
  return File(kFlashModuleFile, EFI_FV_FILETYPE_DRIVER, Section(EFI_SECTION_PE32, program));
}

Bytes Update(const Bytes& program, std::string_view model) {
  using refboard::UpdateHeader;
  constexpr uint16_t kHeaderSize = 2048;
  Bytes file =
      Join({Bytes(kHeaderSize), Volume({ModuleFile(program), File({}, EFI_FV_FILETYPE_RAW, Bytes(400'000, 7))})});
  UpdateHeader header = {
      {FIRMWARE_CAPSULE_HEADER::kGuid, kHeaderSize, 0, static_cast<uint32_t>(file.size()), kHeaderSize},
      UpdateHeader::kMark,
      {},
      {},
      "50",
      "10",
      "09/17/2019"};
  std::ranges::copy(model, header.Model);
  WriteAt(file, 0, header);
  WriteAt(file, offsetof(UpdateHeader, Digest), refboard::Sha256(refboard::DigestedPart(file)));
  return file;
}

}  // namespace image
