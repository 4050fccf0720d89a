/*
 * Opens files through two routes, URL streams and device paths, and compares the bytes that come
 * back. Each test works on a freshly powered-on fake machine: it adds volumes or installs
 * protocols first, and then opens paths, since a path can only find a device that is already
 * registered. The two reading helpers turn a whole open, measure and read sequence into one
 * string, with words such as "none" standing for a failure. That lets long tables of paths be
 * checked against plain text.
 */
#include <gmock/gmock.h>

#include "gui/files/kit_file.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/uefi/disk_io.h"
#include "platform/uefi/firmware_volume_block.h"
#include "platform/uefi/loaded_image.h"
#include "resources/built_in_font.h"
#include "tests/firmware/firmware.h"

namespace {

ByteSpan Bytes(std::string_view text) { return ElementBytes(text); }

std::string UrlContents(std::string_view url) {
  FileStream stream(url);
  const Buffer contents = stream.ReadAll();
  return contents ? std::string(contents.begin(), contents.end()) : "none";
}

std::string DeviceContents(std::string_view path) {
  const ScopedDeviceFile file = OpenDeviceFile(path, EFI_FILE_MODE_READ, EFI_SECTION_RAW);
  if (!file) return "none";
  // The filler makes a short read visible: bytes that a read reports as done but leaves untouched
  // stay '?' and fail the comparison.
  std::string contents(DeviceFileGetSize(file.get()), '?');
  size_t count = contents.size();
  return EFI_ERROR(DeviceFileRead(file.get(), contents.data(), count)) ? "error" : contents;
}

class Files : public testing::Test {
 protected:
  fake::Machine& machine_ = fake::PowerOn();
};

TEST_F(Files, UrlsTryTheLoadersVolumeThenTheNamedOneThenTheRest) {
  std::vector<fake::FileSystem*> volumes;
  // The first volume's label begins like a numbered device name, and a lookup that reaches the
  // twelfth volume for dir\b must not be misled by it.
  for (int i = 0; i < 12; ++i) volumes.push_back(&machine_.AddUsbStick(i == 0 ? u"fs11 trap" : u""));
  HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle)->DeviceHandle = volumes[2]->handle;
  for (int i : {0, 2, 3}) volumes[i]->Write(u"\\a", Bytes(std::to_string(i)));
  volumes[11]->Write(u"\\dir\\b", Bytes("11"));

  // A bare name finds the loader's own volume first, hence "2". When fs1 is named but lacks the
  // file, or fs99 does not exist, the search goes on from the first volume and gives "0". A path
  // without the scheme, a memory range behind the scheme and an overlong name all have to fail.
  const std::pair<std::string, const char*> kCases[] = {{"file://a", "2"},
                                                        {"FILE://fs3:\\a", "3"},
                                                        {"file://fs1:\\a", "0"},
                                                        {"file://dir\\b", "11"},
                                                        {"file://x", "none"},
                                                        {"a", "none"},
                                                        {"file://a:1000:10", "none"},
                                                        {"file://fs99:\\a", "0"},
                                                        {"file://" + std::string(600, 'a'), "none"}};
  for (const auto& [url, expected] : kCases) EXPECT_EQ(UrlContents(url), expected) << url;
}

TEST_F(Files, ReadsAndSeeksNeverPassTheEnd) {
  fake::FileSystem& stick = machine_.AddUsbStick().Write(u"\\copy", BuiltInFont());
  // The stick holds a copy of the built-in font, so both kinds of source must pass the same checks
  // on the same bytes.
  for (std::string_view path : {kBuiltInFontName, std::string_view("file://copy")}) {
    const ScopedKitFile file = FileOpenForRead(path);
    ASSERT_EQ(file->size, BuiltInFont().size());
    uint8_t bytes[100];
    // Two relative seeks of 10 leave the position at 20, which is why the later read is compared
    // from byte 20.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(FileSeek(*file, 10, SeekOrigin::Current), EFI_SUCCESS);
    // In 32 bits, 20 + (UINT32_MAX - 5) wraps to 14, which looks like a valid position. The seek
    // has to fail and leave the position at 20, and the oversized read below has to do the same.
    EXPECT_TRUE(EFI_ERROR(FileSeek(*file, UINT32_MAX - 5, SeekOrigin::Current)));
    EXPECT_EQ(FileSeek(*file, 0, SeekOrigin{3}), EFI_INVALID_PARAMETER);
    EXPECT_EQ(FileRead(*file, bytes, UINT32_MAX - 5), 0u);
    EXPECT_EQ(FileRead(*file, bytes, 100), 100u);
    EXPECT_THAT(bytes, testing::ElementsAreArray(BuiltInFont().subspan(20, 100)));
    EXPECT_EQ(FileSeek(*file, 0, SeekOrigin::End), EFI_SUCCESS);
    EXPECT_EQ(FileRead(*file, bytes, 1), 0u);
  }
  stick.read_status = EFI_DEVICE_ERROR;
  EXPECT_EQ(UrlContents("file://copy"), "none");
}

TEST_F(Files, EachTokenReachesItsKindOfDevice) {
  static constexpr std::string_view kMemory = "0123456789abcdef";
  machine_.AddUsbStick(u"ONE");
  fake::FileSystem& stick = machine_.AddUsbStick(u"MY STICK").Write(u"\\f", Bytes("file"));
  // Four blocks of 4 bytes make 16, the length of kMemory, so a read to the end of the device
  // stops exactly at the end of the string.
  stick.media.BlockSize = 4;
  stick.media.LastBlock = 3;
  // copy returns how many bytes it could deliver, so a read that runs past the end of the string
  // becomes an error. The struct is static because the protocol database is handed its address.
  static EFI_DISK_IO_PROTOCOL disk{.ReadDisk = [](auto*, uint32_t, uint64_t offset, size_t size, void* buffer) {
    return kMemory.copy(static_cast<char*>(buffer), size, offset) == size ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
  }};
  machine_.protocols.Install(&disk, stick.handle);

  static EFI_LOAD_FILE_PROTOCOL loader{[](auto*, auto*, bool, size_t* size, void* buffer) {
    // The needed size is reported on each call while the old value decides the result. A caller
    // that offers less than 3 bytes learns the size, and can call again with a large enough
    // buffer.
    if (std::exchange(*size, 3) < 3) return EFI_BUFFER_TOO_SMALL;
    kMemory.copy(static_cast<char*>(buffer), 3);
    return EFI_SUCCESS;
  }};
  machine_.protocols.Install(&loader, machine_.protocols.AddDevice(fake::DevicePath().PciRoot()));

  constexpr EFI_GUID kFile = Guid("ABCD1234-5678-4000-8000-000000000001");
  fake::Volume& volume = machine_.AddVolume(EFI_GUID{7});
  volume.AddSection(kFile, EFI_SECTION_RAW, Bytes("raw")).AddSection(kFile, EFI_SECTION_PE32, Bytes("code"));
  volume.AddSection(kFile, EFI_SECTION_USER_INTERFACE, BytesOf(u"Logo"))
      .AddRawFile(EFI_GUID{0x55555555}, Bytes("whole"));
  // The block map describes 2 blocks of 4 bytes from block 0 and 2 blocks of 1 byte from block 2,
  // and ends with an error at block 4. That adds up to 10 bytes, so "fv1:" reads "0123456789".
  static EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL blocks{.GetPhysicalAddress =
                                                       [](auto*, EFI_PHYSICAL_ADDRESS* address) {
                                                         return *address = reinterpret_cast<uintptr_t>(kMemory.data()),
                                                                EFI_SUCCESS;
                                                       },
                                                   .GetBlockSize =
                                                       [](auto*, EFI_LBA lba, size_t* size, size_t* count) {
                                                         *size = lba == 0 ? 4 : 1;
                                                         *count = 2;
                                                         return lba < 4 ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
                                                       }};
  machine_.protocols.Install(&blocks, volume.handle);

  // Numbers in paths are hexadecimal: "b1:A" starts at byte 10 and gives "abcdef", while "b1:11"
  // starts at 17, past the 16 bytes, and fails to open. Device names ignore case, a label matches
  // by its beginning with '_' for a space, and a firmware file is found by the first digits of its
  // GUID or by its interface name.
  const std::pair<std::string, const char*> kCases[] = {
      {"FS1:\\f", "file"},
      {"MY_ST:\\f", "file"},
      {"fs2:\\f", "none"},
      {"\\f", "none"},
      {"fx1:\\f", "none"},
      {"fv1:\\abcd12345678", "raw"},
      {"fv1:/logo:10", "code"},
      {"fv1:5555:0", "whole"},
      {"fv1:logo:17", "none"},
      {"fv1:", "0123456789"},
      {"fv0:", "none"},
      {"fv2:", "none"},
      {Format("a:%x:4", reinterpret_cast<uintptr_t>(kMemory.data() + 2)), "2345"},
      {"b1:A", "abcdef"},
      {"b1:2:3", "234"},
      {"b1:11", "none"},
      {"b0:0:1", "error"},
      {"b2:", "none"},
      {"l0:", "012"},
      {"l1:", "none"}};
  for (const auto& [path, expected] : kCases) EXPECT_EQ(DeviceContents(path), expected) << path;
  EXPECT_EQ(DeviceFileSeek(OpenDeviceFile("l0:", 1, 0).get(), 0, SeekOrigin::Start), EFI_UNSUPPORTED);
}

TEST_F(Files, ADamagedGuardTagStopsEveryOperation) {
  const ScopedDeviceFile file = OpenDeviceFile("a:1:10", EFI_FILE_MODE_READ, 0);
  // With the tag altered, size, read and close must each refuse the handle.
  ++file->tail_tag;
  size_t count = 1;
  EXPECT_EQ(DeviceFileGetSize(file.get()), 0u);
  EXPECT_EQ(DeviceFileRead(file.get(), nullptr, count), EFI_INVALID_PARAMETER);
  EXPECT_EQ(DeviceFileClose(file.get()), EFI_INVALID_PARAMETER);
  // The tag has to be put back before the scope ends, or the automatic close would be refused as
  // well.
  --file->tail_tag;
}

}  // namespace
