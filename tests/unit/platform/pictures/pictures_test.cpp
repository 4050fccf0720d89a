// The decoders against pictures that cjpeg and ImageMagick make, and against what those tools decode from them.
#include <gmock/gmock.h>

#include <cstdio>

#include "platform/base/byte_reader.h"
#include "platform/pictures/bmp.h"
#include "platform/pictures/jpeg.h"
#include "tests/firmware/firmware.h"

namespace {

using fake::Bytes;

// Saturated colours, edges and noise.
std::string Source(const std::string& size) {
  return "convert -seed 7 -size " + size + " plasma:red-blue -fill lime -draw 'circle 8,8 8,12' -depth 8 ";
}

Bytes Output(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  Bytes bytes;
  for (int byte; (byte = fgetc(pipe)) != EOF;) bytes.push_back(byte);
  EXPECT_EQ(pclose(pipe), 0) << command;
  return bytes;
}

std::string Cjpeg(const std::string& size, const std::string& options) {
  return Source(size) + "ppm:- | cjpeg " + options;
}

Bytes Rgb(const BltImage& image) {
  Bytes rgb;
  for (const auto& pixel : std::span(image.pixels(), image.width() * image.height())) {
    rgb.insert(rgb.end(), {pixel.Red, pixel.Green, pixel.Blue});
  }
  return rgb;
}

int LargestDifference(const Bytes& a, const Bytes& b) {
  if (a.size() != b.size()) return 255;
  int largest = 0;
  for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

struct Pictures : testing::Test {
  fake::Machine& machine = fake::PowerOn();
  BltImage image;
};

TEST_F(Pictures, JpegMatchesTheReferenceDecoder) {
  // The red constant is 2 % high, which is up to 3.3 levels; the rest is rounding.
  constexpr int kTolerance = 7;
  const std::string makers[] = {
      Cjpeg("24x17", "-sample 1x1"),
      Cjpeg("24x17", "-sample 2x2"),
      Cjpeg("100x60", "-sample 2x2 -optimize -quality 100"),
      Cjpeg("33x40", "-sample 1x1 -quality 8 -baseline"),
      Source("64x48") + "-sampling-factor 4:2:0 -set comment hello jpeg:-",
  };
  for (const std::string& maker : makers) {
    SCOPED_TRACE(maker);
    const Bytes file = Output(maker);
    ASSERT_EQ(ConvertJpegToBlt(file, &image), EFI_SUCCESS);
    EXPECT_LE(LargestDifference(Rgb(image), Output(maker + " | djpeg -nosmooth | convert - rgb:-")), kTolerance);

    const auto frame = JpegParseMarkersRgb(file);
    ASSERT_TRUE(frame);
    Bytes rgb(3 * frame->width * frame->height);
    ASSERT_TRUE(JpegDecodeToRgb(*frame, rgb.data(), frame->width, frame->height));
    EXPECT_EQ(rgb, Rgb(image));
  }
}

TEST_F(Pictures, BothParsersRefuseWhatTheDecoderCannotDo) {
  for (const char* options : {"-progressive", "-grayscale", "-sample 2x1", "-restart 1", "-arithmetic", "-quality 1"}) {
    const Bytes file = Output(Cjpeg("32x32", options) + " 2>/dev/null");
    EXPECT_EQ(ConvertJpegToBlt(file, &image), EFI_UNSUPPORTED) << options;
    EXPECT_FALSE(JpegParseMarkersRgb(file)) << options;
  }
}

TEST_F(Pictures, OnlyTheHuntingParserNeedsJfifAndOnlyTheWalkingOneACleanStart) {
  const Bytes file = Output(Cjpeg("16x16", ""));
  Bytes exif = file;
  exif[3] = 0xE1;
  EXPECT_TRUE(JpegParseMarkersBlt(exif));
  EXPECT_FALSE(JpegParseMarkersRgb(exif));

  Bytes junk = file;
  junk.insert(junk.begin() + 2, {1, 2, 3});
  EXPECT_FALSE(JpegParseMarkersBlt(junk));
  EXPECT_TRUE(JpegParseMarkersRgb(junk));
}

TEST_F(Pictures, AFileCutShortIsRefusedAndLeavesNoBuffer) {
  const size_t blocks = machine.memory.LiveBlocks();
  const Bytes jpeg = Output(Cjpeg("24x24", ""));
  // The last two bytes are the end marker, which nothing needs.
  for (size_t size = 0; size < jpeg.size() - 3; ++size) {
    ASSERT_EQ(ConvertJpegToBlt(Bytes(jpeg.begin(), jpeg.begin() + size), &image), EFI_UNSUPPORTED) << size;
  }
  const Bytes bmp = Output(Source("5x3") + "-type TrueColor bmp3:-");
  for (size_t size = 0; size < bmp.size(); ++size) {
    ASSERT_EQ(ConvertBmpToBlt(Bytes(bmp.begin(), bmp.begin() + size), &image), EFI_UNSUPPORTED) << size;
  }
  EXPECT_EQ(machine.memory.LiveBlocks(), blocks);
}

TEST_F(Pictures, BmpOfEveryDepthAndHeaderMatchesImageMagick) {
  const std::pair<int, std::string> depths[] = {
      {1, "-monochrome"}, {4, "-colors 16 -type Palette"}, {8, "-colors 100 -type Palette"}, {24, "-type TrueColor"}};
  // ImageMagick writes the 124-byte header when the picture has a rendering intent, and the 108-byte one without.
  const std::pair<uint32_t, std::string> headers[] = {
      {40, " bmp3:-"}, {108, " -intent Undefined bmp:-"}, {124, " -intent Perceptual bmp:-"}};
  for (const auto& [bits, options] : depths) {
    for (const auto& [header_size, format] : headers) {
      const std::string maker = Source("21x13") + options + " -compress none" + format;
      SCOPED_TRACE(maker);
      const Bytes file = Output(maker);
      const auto header = ReadAt<BMP_HEADER>(file, 0);
      ASSERT_EQ(std::pair(int{header->BitsPerPixel}, uint32_t{header->InfoSize}), std::pair(bits, header_size));
      ASSERT_EQ(ConvertBmpToBlt(file, &image), EFI_SUCCESS);
      EXPECT_EQ(Rgb(image), Output(maker + " | convert - -depth 8 rgb:-"));
    }
  }
  BltImage again;
  ASSERT_EQ(ConvertBmpToBlt(EncodeBmp(image, BmpDepth::Bits32), &again), EFI_SUCCESS);
  EXPECT_EQ(Rgb(again), Rgb(image));
}

TEST_F(Pictures, BmpHeadersAreNotBelieved) {
  const Bytes direct = Output(Source("8x8") + "-type TrueColor bmp3:-");
  // Its 16 colours follow a 124-byte header, and the pixels start at 14 + 124 + 16 * 4.
  const Bytes indexed = Output(Source("8x8") + "-colors 16 -type Palette -compress none -intent Perceptual bmp:-");
  ASSERT_EQ(ReadAt<uint32_t>(indexed, offsetof(BMP_HEADER, PixelOffset)), 202u);
  ASSERT_EQ(ConvertBmpToBlt(indexed, &image), EFI_SUCCESS);
  const struct {
    const Bytes& file;
    size_t offset;
    uint32_t value;
  } lies[] = {
      {direct, offsetof(BMP_HEADER, Compression), 1},
      {direct, offsetof(BMP_HEADER, BitsPerPixel), 16},
      {direct, offsetof(BMP_HEADER, Width), 0},
      {direct, offsetof(BMP_HEADER, Width), 0x20000000},
      {direct, offsetof(BMP_HEADER, Height), uint32_t(-8)},
      {direct, offsetof(BMP_HEADER, PixelOffset), 0xFFFFFFF0},
      {direct, offsetof(BMP_HEADER, InfoSize), 12},
      {direct, offsetof(BMP_HEADER, InfoSize), 41},
      {indexed, offsetof(BMP_HEADER, PixelOffset), 198},
      {indexed, offsetof(BMP_HEADER, ColoursUsed), 17},
      {indexed, offsetof(BMP_HEADER, InfoSize), 140},
  };
  for (const auto& [sound, offset, value] : lies) {
    Bytes file = sound;
    WriteAt(file, offset, value);
    EXPECT_EQ(ConvertBmpToBlt(file, &image), EFI_UNSUPPORTED) << offset << " " << value;
  }
}

TEST_F(Pictures, TheCallersMemoryIsUsedWhenItIsLargeEnough) {
  const Bytes file = Output(Cjpeg("24x17", ""));
  std::vector<BltImage::Pixel> storage(24 * 17);
  BltImage short_by_one{std::span(storage).subspan(1)};
  EXPECT_EQ(ConvertJpegToBlt(file, &short_by_one), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(short_by_one.needed_bytes(), 24u * 17 * 4);

  machine.memory.fail_if = [](size_t) { return true; };
  BltImage exact(storage);
  EXPECT_EQ(ConvertJpegToBlt(file, &exact), EFI_SUCCESS);
  EXPECT_EQ(exact.pixels(), storage.data());
  EXPECT_EQ(ConvertJpegToBlt(file, &image), EFI_OUT_OF_RESOURCES);
}

TEST_F(Pictures, ScalingInterpolatesAndRepeatsTheFarEdge) {
  image.Resize(2, 2);
  for (int i = 0; i < 4; ++i) image.pixels()[i].Red = std::array{0, 100, 200, 255}[i];
  BltImage large;
  large.Resize(4, 4);
  ScaleBltBilinear(image, &large);
  std::vector<int> red;
  for (const auto& pixel : std::span(large.pixels(), 16)) red.push_back(pixel.Red);
  EXPECT_THAT(red, testing::ElementsAre(0, 50, 100, 100, 100, 138, 177, 177, 200, 227, 255, 255, 200, 227, 255, 255));
}

}  // namespace
