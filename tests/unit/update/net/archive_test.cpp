// The index, the ZIP header and DEFLATE. The fuzz target compares the decoder with zlib on longer streams.
#include <gmock/gmock.h>

#include "platform/base/byte_reader.h"
#include "tests/firmware/firmware.h"
#include "tests/support/fake_network.h"
#include "tests/support/reference_picture.h"
#include "update/index_file.h"
#include "update/puff.h"
#include "update/zip_archive.h"

namespace {

class ArchiveTest : public testing::Test {
  fake::Machine& machine_ = fake::PowerOn();
};

std::string Record(int version, const std::string& path) {
  return Format("<version>\t%d\r\n<release-date> 06/24/2019\r\n<path> %a\r\n", version, path);
}

TEST_F(ArchiveTest, TheFirstIndexRecordDescribesTheNewestUsableFile) {
  std::string many;
  for (int version = 1; version <= 21; ++version) many += Record(version, "/n");
  const struct {
    std::string text;
    int count;
    uint64_t version;
    std::u16string path, name;
  } cases[] = {
      {"", 0, 315},
      {Record(200, "/pub/X/a.zip"), 1, 200, u"/pub/X", u"a.zip"},
      {Record(5009, "/a") + Record(5102, "/p/b") + Record(5102, "/c") + Record(4801, "/d"), 4, 5102, u"/p", u"b"},
      {Record(1, "x/y\\p\\q/r"), 1, 1, u"\\p", u"q/r"},
      {"<version>7\n<release-date>1/2\n<path>/x.zip\n", 1, 7, u"", u"x.zip"},
      {Record(9999, "nowhere") + Record(5010, "/a"), 2, 5010, u"", u"a"},
      {"<version> 9999\r\n" + Record(5000, "/old") + "<version> 9998\r\n", 1, 5000, u"", u"old"},
      {many, 20, 20, u"", u"n"},
  };
  for (const auto& [text, count, version, path, name] : cases) {
    const UpdateIndex index = AnalyzeIdx(text);
    const IdexDataptr& newest = index.Newest();
    EXPECT_EQ(std::tie(index.count, newest.version, newest.rom_path, newest.rom_name),
              std::tie(count, version, path, name))
        << text;
  }
  const IdexDataptr dated = AnalyzeIdx(Record(1, "/a")).Newest();
  EXPECT_EQ(std::tie(dated.day, dated.month, dated.year), std::tuple(6, 24, 19));
}

// Packs the bits in the order written; blanks are for the reader.
Frame Bits(std::string_view text) {
  Frame bytes;
  size_t count = 0;
  for (const char bit : text) {
    if (bit == ' ') continue;
    if (count % 8 == 0) bytes.push_back(0);
    bytes.back() |= (bit == '1') << count++ % 8;
  }
  return bytes;
}

TEST_F(ArchiveTest, PuffTellsItsFaultsApart) {
  // A last dynamic block of 257 and 1 codes. Its code-length code is 0: "00", 1: "01", 16: "10", 18: "11".
  const std::string dynamic = "1 01 00000 00000 0111 010 000 010 010" + std::string(13 * 3, '0') + "010 ";
  const std::string zeros_138 = "11 1111111 ", zeros_117 = "11 0101011 ", zeros_118 = "11 1101011 ";
  const std::string a = "10010001 ", length_3 = "0000001 ";
  const struct {
    Frame input;
    PuffStatus status;
    std::string output;
  } cases[] = {
      {HexBytes("01 0200 fdff 'hi' 99"), kPuffDone, "hi"},
      {Bits("1 10" + a + length_3 + "00000 0000000"), kPuffDone, "aaaa"},
      // Symbols 0 and 256, and no distance code at all.
      {Bits(dynamic + "01" + zeros_138 + zeros_117 + "01 00  0 1"), kPuffDone, std::string(1, '\0')},
      {{}, kPuffInputExhausted},
      {HexBytes("01 0200 fdff 'h'"), kPuffInputExhausted},
      {Bits("1 10" + a), kPuffInputExhausted},
      {HexBytes("01 0500 faff 'hello'"), kPuffOutputFull},
      {Bits("1 10" + a + a + length_3 + "00000 0000000"), kPuffOutputFull},
      {Bits("1 11"), kPuffBadBlockType},
      {HexBytes("01 0200 fdfe 'hi'"), kPuffBadStoredLength},
      {Bits("1 01 01111 00000 0000"), kPuffTooManyCodes},
      {Bits("1 01 00000 00000 0000 100 000 000 000"), kPuffBadCodeLengthCode},
      {Bits(dynamic + "10 00"), kPuffNothingToRepeat},
      {Bits(dynamic + zeros_138 + zeros_138), kPuffRepeatTooLong},
      {Bits(dynamic + zeros_138 + zeros_117 + "00 00 00"), kPuffBadLiteralCode},
      {Bits("1 01 00000 01000" + dynamic.substr(16) + zeros_138 + zeros_118 + "01 01 01 01"), kPuffBadDistanceCode},
      {Bits("1 10 11000110"), kPuffBadSymbol},
      {Bits("1 10" + a + length_3 + "00001 0000000"), kPuffDistanceTooFar, "a"},
  };
  for (const auto& [input, status, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(input));
    Frame output(4);
    size_t produced = output.size(), consumed = input.size();
    ASSERT_EQ(puff(output.data(), produced, input.data(), consumed), status);
    if (status > kPuffDone) continue;
    EXPECT_EQ(std::string(output.begin(), output.begin() + produced), expected);

    size_t counted = 0, consumed_counting = input.size();
    EXPECT_EQ(puff(nullptr, counted, input.data(), consumed_counting), status);
    EXPECT_EQ(std::pair(counted, consumed_counting), std::pair(produced, consumed));
  }
}

TEST_F(ArchiveTest, OnlyASoundFirstEntryIsUnpacked) {
  const Frame image = HexBytes("'the image'");
  auto patched = [&](size_t offset, auto value) {
    std::string zip = ZipOf("A.CAP", image);
    std::ranges::copy(BytesOf(value), zip.begin() + offset);
    return zip;
  };
  constexpr size_t kCrc = 14, kCompressedSize = 18, kSize = 22, kNameLength = 26, kExtraLength = 28, kData = 35;
  const std::pair<std::string, EFI_STATUS> cases[] = {
      {patched(0, 0), EFI_SUCCESS},
      {ZipOf(std::string(127, 'n'), image), EFI_SUCCESS},
      {ZipOf(std::string(128, 'n'), image), EFI_LOAD_ERROR},
      {ZipOf("folder/", image), EFI_LOAD_ERROR},
      {ZipOf("..", image), EFI_LOAD_ERROR},
      {ZipOf(std::string("A\0B", 3), image), EFI_LOAD_ERROR},
      {ZipOf("empty", {}), EFI_LOAD_ERROR},
      {"PK", EFI_LOAD_ERROR},
      {patched(kSize, UINT32_MAX), EFI_LOAD_ERROR},
      {patched(kCompressedSize, 15), EFI_LOAD_ERROR},
      {patched(kNameLength, uint16_t{500}), EFI_LOAD_ERROR},
      {patched(kExtraLength, uint16_t{500}), EFI_LOAD_ERROR},
      {patched(kCrc, uint64_t{0}), EFI_CRC_ERROR},
      {patched(kSize, 10), EFI_CRC_ERROR},
      {patched(kData + 6, 'x'), EFI_CRC_ERROR},
  };
  for (const auto& [zip, status] : cases) {
    ZipEntry entry;
    EXPECT_EQ(UnpackFirstZipEntry(ElementBytes(zip), entry), status) << testing::PrintToString(zip);
    EXPECT_EQ(Frame(entry.contents.begin(), entry.contents.end()), status ? Frame() : image);
  }
}

// The archives in archives/ were made by the common tools: see archives/make-archives.
Frame ArchiveFile(const std::string& name) {
  return ReadHostFile(KORU_SOURCE_DIR "/tests/unit/update/net/archives/" + name);
}

TEST_F(ArchiveTest, ArchivesOfTheCommonToolsUnpackWhicheverWayTheyWereWritten) {
  const Frame image = ArchiveFile("NEW.CAP");
  ASSERT_EQ(image.size(), 1020u);
  const struct {
    const char* file;
    EFI_STATUS status;
    std::u16string name = u"NEW.CAP";
  } cases[] = {
      {"python_deflated.zip", EFI_SUCCESS},
      {"python_stored.zip", EFI_SUCCESS},
      {"python_streamed_deflated.zip", EFI_SUCCESS},
      {"python_streamed_stored.zip", EFI_SUCCESS},
      {"zip_deflated.zip", EFI_SUCCESS},
      {"zip_stored.zip", EFI_SUCCESS},
      {"zip_streamed_deflated.zip", EFI_SUCCESS},
      {"zip_streamed_stored.zip", EFI_SUCCESS},
      {"zip_streamed_from_pipe.zip", EFI_SUCCESS, u"-"},
      {"7z_deflated.zip", EFI_SUCCESS},
      {"7z_stored.zip", EFI_SUCCESS},
      {"7z_streamed_deflated.zip", EFI_SUCCESS},
      {"refused_encrypted.zip", EFI_CRC_ERROR},
      {"refused_aes.zip", EFI_CRC_ERROR},
      {"refused_bzip2.zip", EFI_CRC_ERROR},
      {"refused_zip64.zip", EFI_LOAD_ERROR},
      {"refused_zip64_streamed.zip", EFI_LOAD_ERROR},
  };
  constexpr size_t kNameLength = 26, kExtraLength = 28, kNameStart = 30;
  for (const auto& [file, status, name] : cases) {
    SCOPED_TRACE(file);
    const Frame zip = ArchiveFile(file);
    ASSERT_GT(zip.size(), kNameStart);
    ZipEntry entry;
    EXPECT_EQ(UnpackFirstZipEntry(zip, entry), status);
    EXPECT_TRUE(std::ranges::equal(entry.contents, status ? Frame() : image));
    if (status) continue;
    EXPECT_EQ(entry.name, name);

    Frame damaged = zip;
    damaged[kNameStart + *ReadAt<uint16_t>(zip, kNameLength) + *ReadAt<uint16_t>(zip, kExtraLength) + 10] ^= 0x20;
    EXPECT_EQ(UnpackFirstZipEntry(damaged, entry), EFI_CRC_ERROR);
    const Frame cut(zip.begin(), zip.begin() + zip.size() / 2);
    EXPECT_EQ(UnpackFirstZipEntry(cut, entry), EFI_LOAD_ERROR);
  }
}

}  // namespace
