#include "update/flash/image_search.h"

#include <gmock/gmock.h>

#include "platform/base/byte_reader.h"
#include "platform/base/protocol.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/flash_module.h"
#include "platform/uefi/section_codecs.h"
#include "refboard/flash/update_support.h"
#include "tests/firmware/firmware.h"
#include "tests/support/firmware_image.h"

namespace {

using namespace image;

const Bytes kCode = {'c', 'o', 'd', 'e'};
// The PE32 section with kCode. Its header asks for a 4 GB dictionary, and has junk in the upper half of the size.
const Bytes kLzma = {0x5D, 0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x00, 0x00, 0x00, 0x77, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00,
                     0x30, 0xBA, 0x04, 0x72, 0x8B, 0xCB, 0x22, 0x33, 0x24, 0x1F, 0xFF, 0xF4, 0x9C, 0xC0, 0x00};
constexpr EFI_GUID kOther = Guid("11111111-2222-3333-4444-555555555555");

struct ImageWalk : testing::Test {
  ImageWalk() { refboard::InstallCrc32SectionExtractor(); }

  static bool Finds(const Bytes& file, size_t budget = ImageSearch::kMaxExpandedSize) {
    ImageSearch search(budget);
    const auto code = search.FindFileSection(SkipCapsuleHeader(file), kFlashModuleFile, EFI_SECTION_PE32);
    return code && std::ranges::equal(*code, kCode);
  }
  static Bytes Holding(const Bytes& sections, uint8_t type = EFI_FV_FILETYPE_DRIVER) {
    return Volume({File(kFlashModuleFile, type, sections)});
  }
  static Bytes Around(const Bytes& volume, bool long_form = false) {
    const Bytes section = Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, volume, long_form);
    return Volume({File(kOther, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE, section, long_form)});
  }
  template <typename T>
  static Bytes Patched(Bytes bytes, size_t offset, T value) {
    WriteAt(bytes, offset, value);
    return bytes;
  }
  static Bytes Capsule(const Bytes& volume, uint32_t size_error, uint16_t offset = 2048) {
    const auto size = static_cast<uint32_t>(2048 + volume.size() + size_error);
    return Patched(Join({Bytes(2048), volume}), 0,
                   FIRMWARE_CAPSULE_HEADER{FIRMWARE_CAPSULE_HEADER::kGuid, 0, 0, size, offset});
  }

  fake::Machine& machine = fake::PowerOn();
  const Bytes code = Section(EFI_SECTION_PE32, kCode);
  const Bytes plain = Holding(code);
};

TEST_F(ImageWalk, FindsTheModuleInEveryWrapping) {
  const std::pair<const char*, Bytes> images[] = {
      {"behind other data and volumes", Join({Bytes(8192), Volume({}), plain})},
      {"capsule", Capsule(plain, 0)},
      {"extended volume header", Volume({ModuleFile(kCode)}, 21)},
      {"behind a large file", Volume({File(kOther, EFI_FV_FILETYPE_RAW, Bytes(101), true), ModuleFile(kCode)})},
      {"nested", Around(Around(plain), true)},
      {"long section behind an odd one",
       Holding(Join({Section(EFI_SECTION_RAW, {1}), Section(EFI_SECTION_PE32, kCode, true)}, 4))},
      {"stored", Holding(Compressed(0, code))},
      {"LZMA in a GUID-defined section", Holding(GuidDefined(kCrc32SectionGuid, Compressed(2, kLzma)))},
      {"behind sections that fail", Holding(Join({Compressed(1, {1}), GuidDefined(kLzmaSectionGuid, code), code}, 4))},
      {"behind a volume of no length", Join({Patched(Volume({}), 32, uint64_t{0}), plain})},
  };
  for (const auto& [name, file] : images) EXPECT_TRUE(Finds(file)) << name;
}

TEST_F(ImageWalk, GivesUpOnWhatDoesNotFit) {
  Bytes deep = code;
  for (size_t level = 0; level < ImageSearch::kMaxDepth; ++level) deep = Compressed(0, deep);
  const std::pair<const char*, Bytes> images[] = {
      {"empty", {}},
      {"capsule of another size", Capsule(plain, 1)},
      {"capsule offset beyond the end", Capsule(plain, 0, 0xFFFF)},
      {"volume cut short", Bytes(plain.begin(), plain.end() - 1)},
      {"file of no size", Patched(Volume({File(kOther, 1, {}), ModuleFile(kCode)}), 72 + 20, uint16_t{0})},
      {"file beyond its volume", Patched(plain, 72 + 20, uint16_t{4096})},
      {"section of no size", Holding(Join({Bytes(4), code}))},
      {"section beyond its file", Patched(plain, 72 + 24, uint8_t{9})},
      {"raw file", Holding(code, EFI_FV_FILETYPE_RAW)},
      {"LZMA cut short", Holding(Compressed(2, Bytes(kLzma.begin(), kLzma.begin() + 18)))},
      {"LZMA too large", Holding(Compressed(2, Patched(kLzma, 5, uint32_t{0xFFFFFFF0})))},
      {"wrong CRC", Holding(Patched(GuidDefined(kCrc32SectionGuid, code), 24, uint32_t{0}))},
      {"too deep", Holding(deep)},
  };
  for (const auto& [name, file] : images) EXPECT_FALSE(Finds(file)) << name;
  EXPECT_FALSE(Finds(Holding(Compressed(2, kLzma)), 1000));
}

TEST_F(ImageWalk, CallsNoProtocolThatTheImageChooses) {
  static constexpr EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL kTrap = {[](auto...) {
    ADD_FAILURE();
    return EFI_UNSUPPORTED;
  }};
  InstallOnNewHandle(&kTrap, kOther);
  EXPECT_FALSE(Finds(Holding(GuidDefined(kOther, code))));
}

}  // namespace
