/*
 * Decodes pictures through the shared image cache and checks size, pixels and opacity. Files reach
 * the cache by way of a fake USB stick, while numbered images come from an installed resource
 * protocol. A failed load shows itself as the fallback bitmap, so many checks simply compare
 * pointers with it. Because the cache keeps what it has loaded, tests that want a fresh decode
 * must use a new name each time.
 */
#include "gui/images/image_cache.h"

#include "gui/images/decoders.h"
#include "platform/base/protocol.h"
#include "refboard/pictures/image_resources.h"
#include "tests/support/reference_picture.h"
#include "tests/unit/gui/runtime/recorder.h"

namespace {

constexpr Pixel kOrange = 0xFFF08040;

std::vector<uint8_t> Picture(const std::string& name) { return ReadHostFile(KORU_BUILD_DIR "/test_pictures/" + name); }

// Compares the four channels one by one with a tolerance of 8, because JPEG does not keep exact
// colours: 0x40 accepts 0x38 to 0x48.
MATCHER_P(IsAbout, pixel, "") {
  for (int shift : {0, 8, 16, 24}) {
    if (std::abs(static_cast<int>(arg >> shift & 0xFF) - static_cast<int>(pixel >> shift & 0xFF)) > 8) return false;
  }
  return true;
}

class Images : public RuntimeTest {
 protected:
  const Bitmap* Load(const std::vector<uint8_t>& file) {
    // A new number for each file keeps the cache from answering with the bitmap of an earlier
    // load.
    const std::string name = std::to_string(++files_);
    stick_.Write(u"\\" + std::u16string(name.begin(), name.end()), file);
    return cache_.GetByPath("file://" + name);
  }

  CImageCache& cache_ = CImageCache::Instance();
  fake::FileSystem& stick_ = machine_.AddUsbStick();
  int files_ = 0;
};

TEST_F(Images, EverySupportedFormDecodes) {
  // Pixels are premultiplied: alpha.png holds the orange at alpha 0x80, so 0xF0, 0x80 and 0x40
  // come out as 0x78, 0x40 and 0x20. Unlike it, alpha.bmp is expected to come out opaque.
  const std::pair<const char*, Pixel> kCases[] = {
      {"rgb.png", kOrange},      {"indexed.png", kOrange},   {"mono.png", kOpaqueWhite}, {"deep.png", kOpaqueWhite},
      {"alpha.png", 0x80784020}, {"keyed.png", 0},           {"rgb.bmp", kOrange},       {"indexed.bmp", kOrange},
      {"alpha.bmp", kOrange},    {"mono.bmp", kOpaqueWhite}, {"444.jpg", kOrange},       {"420.jpg", kOrange}};
  for (const auto& [name, pixel] : kCases) {
    SCOPED_TRACE(name);
    const Bitmap* bitmap = Load(Picture(name));
    ASSERT_EQ(bitmap->Bounds(), (Rect{0, 0, 24, 17}));
    // The last pixel of the last row carries the colour and the first pixel of the picture is
    // black, so rows decoded upside down or shifted would be noticed.
    EXPECT_THAT(bitmap->Row(16)[23], IsAbout(pixel));
    // Setting the alpha bits first leaves only the colour to compare, since this corner may be
    // transparent.
    EXPECT_THAT(bitmap->Row(0)[0] | kOpaqueBlack, IsAbout(kOpaqueBlack));
    EXPECT_EQ(bitmap->IsOpaque(), AlphaOf(pixel) == 255);
  }
  EXPECT_EQ(stick_.OpenFiles(), 0u);
}

TEST_F(Images, PalettedBmpsGiveTheSamePixelsWhateverTheSizeOfTheirHeader) {
  // The palette follows the header, so a decoder that assumed 40 bytes would read the rest of a
  // 108 or 124 byte header as colours.
  for (const std::string depth : {"4", "8"}) {
    const Bitmap* plain = Load(Picture("palette" + depth + "_40.bmp"));
    ASSERT_EQ(plain->Bounds(), (Rect{0, 0, 24, 17})) << depth;
    for (const std::string header : {"108", "124"}) {
      const Bitmap* later = Load(Picture("palette" + depth + "_" + header + ".bmp"));
      EXPECT_TRUE(std::ranges::equal(later->Pixels(), plain->Pixels())) << depth << " bits after " << header;
    }
  }
}

TEST_F(Images, SamplingShrinksThePicture) {
  const std::vector<uint8_t> file = Picture("444.jpg");
  MemoryStream stream(file);
  const auto decoder = CreateImageDecoder(stream);
  decoder->SetSampleSize(4);
  Bitmap bitmap;
  ASSERT_TRUE(decoder->Decode(stream, bitmap));
  // 24 / 4 gives 6 columns, and 17 / 4 is rounded down to 4 rows.
  EXPECT_EQ(bitmap.Bounds(), (Rect{0, 0, 6, 4}));
  EXPECT_THAT(bitmap.Row(3)[3], IsAbout(kOrange));
}

TEST_F(Images, UnsupportedCutOrUnaffordablePicturesGiveTheFallback) {
  for (const char* name : {"422.jpg", "progressive.jpg", "no_jfif.jpg"})
    EXPECT_EQ(Load(Picture(name)), cache_.GetFallback()) << name;
  for (const char* name : {"rgb.png", "rgb.bmp", "420.jpg"}) {
    std::vector<uint8_t> file = Picture(name);
    // Only an allocation of exactly 1632 bytes fails, the size of the decoded pixels, so the
    // decoder gets past the header before memory runs out.
    machine_.memory.fail_if = [](size_t size) { return size == 24 * 17 * 4; };
    EXPECT_EQ(Load(file), cache_.GetFallback()) << name;
    machine_.memory.fail_if = nullptr;
    // The three sizes are worked out before the first resize and only shrink, so each cut shortens
    // what the one before left.
    for (size_t size : {file.size() * 2 / 3, size_t{20}, size_t{0}}) {
      file.resize(size);
      EXPECT_EQ(Load(file), cache_.GetFallback()) << name << " cut to " << size;
    }
  }
}

TEST_F(Images, AMissingPictureDrawsNothingAndIsAskedForAgain) {
  CView* view = Box(Page(), {0, 0, 48, 34}, 0xFF000080);
  view->SetDrawImage(true);
  // The file does not exist yet. The failure must not be remembered, or the same request after the
  // write would still draw nothing.
  view->SetImageFromPath("file://late.png");
  EXPECT_EQ(ColourAt({40, 10}), 0x000080u);

  stick_.Write(u"\\late.png", Picture("rgb.png"));
  view->SetImageFromPath("file://late.png");
  // This point lies outside the picture's own 24 by 17 pixels, so finding orange here shows that
  // the picture fills the 48 by 34 view.
  EXPECT_EQ(ColourAt({40, 10}), kOrange & 0xFFFFFF);
  // With opening now failing, only a cached bitmap can satisfy the request.
  stick_.open_status = EFI_DEVICE_ERROR;
  EXPECT_EQ(cache_.GetByPath("file://late.png"), view->GetImage());
}

TEST(ImageFallback, ComesFromAVolumeThatHasIt) {
  fake::PowerOn().AddUsbStick().Write(u"\\invalid.png", Picture("rgb.png"));
  EXPECT_EQ(CImageCache::Instance().GetByHiiImageId(GuiImagePackage, 7)->Width(), 24);
}

TEST_F(Images, IdsIgnoreThePackageAndTwoRunsOfThemAreFrames) {
  EXPECT_EQ(cache_.GetByHiiImageId(GuiImagePackage, 9), cache_.GetByHiiImageId(EFI_GUID{1}, 9));
  EXPECT_EQ(cache_.GetByHiiImageId(kPictureFile, 0)->Row(0)[0], kOpaqueBlack | kPictureFileColour);

  // Static, so that the captureless lambda, which has to convert to a plain function pointer, can
  // still reach it.
  static std::vector<int64_t> asked;
  LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->GetSubImage = [](auto*, uint16_t, uint32_t entry, int64_t index, auto**,
                                                              size_t* size) {
    asked.push_back(entry * 100 + index);
    *size = 99;
    return EFI_SUCCESS;
  };
  for (uint16_t id : {2384, 2385, 2414, 2415, 2444, 2445}) cache_.GetByHiiImageId(GuiImagePackage, id);
  // Ids 2385 to 2414 map to frames 0 to 29 of entry 28, and 2415 to 2444 map to the same frames
  // again. The ids just outside, 2384 and 2445, ask for no frame.
  EXPECT_THAT(asked, testing::ElementsAre(2800, 2829, 2800, 2829));
}

TEST_F(Images, StoredPixelsAreCutToSizeAndReplaceTheOldOnesInPlace) {
  const std::vector<Pixel> pixels(9, 0x00112233);
  const Bitmap* first = cache_.StorePixels(pixels.data(), 36, 2, 2, EFI_GUID{1});
  EXPECT_EQ(first->Row(1)[1], 0xFF112233);
  // The same key keeps its Bitmap object, so pointers handed out earlier see the new pixels. A
  // size of 3 by 4 needs 12 pixels but only 9 are supplied, which leaves row 3 at zero.
  EXPECT_EQ(cache_.StorePixels(pixels.data(), 36, 3, 4, EFI_GUID{1}), first);
  EXPECT_EQ(first->Row(3)[0], 0u);
  EXPECT_EQ(cache_.StorePixels(pixels.data(), 36, -1, 4, EFI_GUID{1}), cache_.GetFallback());
}

TEST(BoardPictures, AllDecode) {
  fake::PowerOn();
  refboard::InstallImageResources();
  CImageCache& cache = CImageCache::Instance();
  // A record is a 16-bit id, a 32-bit length and that many bytes. The loop body reads the id and
  // the loop step then reads the length and skips the data, so the body must read exactly the id
  // on each pass.
  for (ByteReader package(refboard::PicturePackage()); !package.AtEnd(); package.Skip(*package.U32())) {
    const uint16_t id = *package.U16();
    EXPECT_NE(cache.GetByHiiImageId(GuiImagePackage, id), cache.GetFallback()) << id;
  }
  EXPECT_EQ(cache.GetByHiiImageId(GuiImagePackage, kCursorImage)->Bounds(), (Rect{0, 0, 32, 32}));
}

}  // namespace
