// The logo, its ACPI table and the video modes.
#include <gmock/gmock.h>

#include <numeric>

#include "engine/engine_state.h"
#include "engine/power_on/boot_logo_table.h"
#include "engine/power_on/logo.h"
#include "engine/power_on/service.h"
#include "engine/security/passwords.h"
#include "engine/startup.h"
#include "engine/text_ui.h"
#include "platform/pictures/bmp.h"
#include "platform/uefi/edid.h"
#include "platform/uefi/oem_badging.h"
#include "tests/support/engine_test.h"
#include "tests/support/reference_picture.h"

namespace {

using Rectangle = fake::Graphics::Rectangle;

constexpr EFI_GUID kLogoFile = Guid("7BB28B99-61BB-11D5-9A5D-0090273FC14D");

// Each pixel tells where it is: red is its column and green its row.
BltImage Ruler(size_t width, size_t height) {
  BltImage image;
  image.Resize(width, height);
  // Blue is 0xFF throughout, so a drawn pixel cannot be mistaken for a blank one. Row and column
  // are cut to one byte and repeat after 256.
  for (size_t i = 0; i < width * height; ++i) image.pixels()[i] = {0xFF, uint8_t(i / width), uint8_t(i % width), 0};
  return image;
}

Buffer RulerFile(size_t width, size_t height) { return EncodeBmp(Ruler(width, height), BmpDepth::Bits24); }

std::map<size_t, EFI_ACPI_BGRT> acpi_tables;
// Stands in for the firmware's ACPI support. Installing checks that the table's bytes add up to a
// multiple of 256, keeps a copy, and gives out a new key from 1 upwards; removing fails for a key
// that is not in the map.
EFI_ACPI_TABLE_PROTOCOL acpi{[](auto, const void* table, size_t size, size_t* key) {
                               static size_t last_key;
                               const auto* bytes = static_cast<const uint8_t*>(table);
                               EXPECT_EQ(std::accumulate(bytes, bytes + size, 0) % 256, 0);
                               acpi_tables[*key = ++last_key] = *static_cast<const EFI_ACPI_BGRT*>(table);
                               return EFI_SUCCESS;
                             },
                             [](auto, size_t key) { return acpi_tables.erase(key) ? EFI_SUCCESS : EFI_NOT_FOUND; }};

struct Screen : EngineTest {
  Screen() {
    machine.protocols.Install(&acpi);
    InitScreenBuffers();
    RefreshGraphicsOutput();
  }

  void SetQuietBoot(uint8_t value) {
    machine.variables.SetValue(PasswordVariable::kName, PasswordVariable::kGuid, PasswordVariable{.QuietBoot = value});
  }

  // Stores the mode, where 1 is the plain logo and 2 the scaled one, and swaps the board's logo
  // file for the given one. Both must be in place before the driver's entry point runs, because
  // the logo is drawn from there.
  void StartWithLogo(uint8_t quiet_boot, ByteSpan logo) {
    SetQuietBoot(quiet_boot);
    FitBoard();
    machine.MainVolume().RemoveFile(kLogoFile);
    machine.MainVolume().AddSection(kLogoFile, EFI_SECTION_RAW, logo);
    ASSERT_EQ(RunDriverEntry(), EFI_SUCCESS);
  }

  bool Drew(const Rectangle& area) const { return std::count(graphics.blits.begin(), graphics.blits.end(), area); }
  ScreenSize Size() const { return {graphics.Width(), graphics.Height()}; }

  fake::Graphics& graphics = machine.graphics;
  // The prompt is 49 characters of 8 pixels, 392 in all, centred on 1024 columns: (1024 - 392) / 2
  // = 316.
  const Rectangle kPrompt = {316, 689, 49 * 8, 19};
};

TEST_F(Screen, EachPlacementPutsThePictureAtItsEdge) {
  const BltImage picture = Ruler(100, 50);
  // For a 100 by 50 picture with offsets 10 and 20 on a 1024 by 768 screen, right is 1024 - 100 -
  // 10 = 914, the middle column (1024 - 100) / 2 = 462, bottom 768 - 50 - 20 = 698 and the middle
  // row (768 - 50) / 2 = 359. The ninth placement sits higher, at 268.
  const std::pair<size_t, size_t> origins[] = {{10, 20},  {462, 20}, {914, 20},  {914, 359}, {914, 698}, {462, 698},
                                               {10, 698}, {10, 359}, {462, 268}, {10, 20},   {10, 20}};
  for (uint32_t mode = 0; const auto& [x, y] : origins) {
    DrawBltImage(picture.pixels(), Placement{mode++}, 100, 50, 10, 20, 100);
    EXPECT_EQ(graphics.blits.back(), (Rectangle{x, y, 100, 50})) << mode - 1;
  }
  DrawBltImage(Ruler(410, 50).pixels(), Placement::Centre, 410, 50, 0, 0, 410);
  EXPECT_EQ(graphics.blits.back(), (Rectangle{307, 359, 410, 50}));
}

TEST_F(Screen, APictureIsClippedToItselfAndTheScreen) {
  const BltImage picture = Ruler(100, 50);
  DrawBltImage(picture.pixels(), Placement::Exact, 100, 50, -30, 740, 100);
  EXPECT_EQ(graphics.DrawnArea(), (Rectangle{0, 740, 70, 28}));
  // The screen's left edge shows the picture's column 30, and row 741 its row 1. A clip that
  // forgot to move the source along with the target would give column 0.
  EXPECT_EQ(graphics.Pixel(0, 741), 30u << 16 | 1 << 8 | 0xFF);

  graphics.blits.clear();
  // The coordinates are unsigned, so a negative one arrives wrapped round. -100 ends just left of
  // the screen, 1024 starts just right of it, and INT64_MIN tests the arithmetic at its limit.
  for (const size_t x : {size_t(-100), size_t(1024), size_t(INT64_MIN)}) {
    DrawBltImage(picture.pixels(), Placement::Exact, 100, 50, x, 0, 100);
  }
  EXPECT_THAT(graphics.blits, testing::IsEmpty());
}

TEST_F(Screen, TheScaledLogoIsAnnouncedUntilItLeavesTheScreen) {
  StartWithLogo(2, RulerFile(60, 100));
  // The scaled logo is 307 rows high, two fifths of 768, and keeps its shape: 307 * 60 / 100 = 184
  // columns, which centre at (1024 - 184) / 2 = 420.
  ASSERT_TRUE(Drew({420, 140, 184, 307}));
  EXPECT_TRUE(Drew(kPrompt));
  ASSERT_EQ(acpi_tables.size(), 1u);
  const EFI_ACPI_BGRT table = acpi_tables.begin()->second;
  EXPECT_EQ(std::tuple(table.Status, +table.ImageOffsetX, +table.ImageOffsetY), std::tuple(1, 420u, 140u));

  BltImage announced;
  ASSERT_EQ(ConvertBmpToBlt({reinterpret_cast<uint8_t*>(table.ImageAddress), 4 << 20}, &announced), EFI_SUCCESS);
  ASSERT_EQ((ScreenSize{announced.width(), announced.height()}), (ScreenSize{184, 307}));
  EXPECT_EQ(std::bit_cast<uint32_t>(announced.Row(200)[100]), graphics.Pixel(520, 340));

  machine.keyboard.Queue(fake::kTab);
  machine.events.Advance(kTimerSecond);
  EXPECT_EQ(GetPostState(), POST_STATE_TEXT_POST);
  ReinstallBgrtTable();
  ASSERT_EQ(acpi_tables.size(), 1u);
  // The table stays after the switch to text, but its status says that the picture is no longer
  // shown.
  EXPECT_EQ(acpi_tables.begin()->second.Status, 0);

  // A legacy boot that returns is followed by more of both.
  RemoveBgrtTable();
  ReinstallBgrtTable();
  RemoveBgrtTable();
  EXPECT_THAT(acpi_tables, testing::IsEmpty());
  EXPECT_LT(machine.memory.LiveBytes(), 4u << 20);
}

TEST_F(Screen, AnUnscaledLogoPicksAModeThatHoldsItAndIsNotAnnounced) {
  StartWithLogo(1, RulerFile(1800, 1000));
  EXPECT_TRUE(Drew({60, 40, 1800, 1000}));
  EXPECT_EQ(gLogoScreenSize, (ScreenSize{1920, 1080}));
  EXPECT_THAT(acpi_tables, testing::IsEmpty());
}

TEST_F(Screen, APalettedLogoKeepsItsColoursWhateverTheSizeOfItsHeader) {
  auto draw = [&](const std::string& name) {
    const std::vector<uint8_t> file = ReadHostFile(KORU_BUILD_DIR "/test_pictures/" + name);
    EXPECT_EQ(DrawLogoImage(file, Placement::Exact, 0, 0, false, nullptr), EFI_SUCCESS) << name;
    EXPECT_EQ(graphics.blits.back(), (Rectangle{0, 0, 24, 17})) << name;
    std::vector<uint32_t> drawn;
    for (size_t y = 0; y < 17; ++y) {
      for (size_t x = 0; x < 24; ++x) drawn.push_back(graphics.Pixel(x, y));
    }
    return drawn;
  };
  for (const std::string depth : {"4", "8"}) {
    // The file with the 40-byte header is the reference. The palette follows the header, so a
    // decoder that looked for it at a fixed offset would take wrong colours from the files with
    // 108 and 124 bytes.
    const std::vector<uint32_t> plain = draw("palette" + depth + "_40.bmp");
    EXPECT_EQ(draw("palette" + depth + "_108.bmp"), plain) << depth;
    EXPECT_EQ(draw("palette" + depth + "_124.bmp"), plain) << depth;
  }
}

TEST_F(Screen, ADamagedLogoLeavesTheScreenBlank) {
  // The pixels alone take 60 * 100 * 3 = 18000 bytes, so 500 keep the header and little else. The
  // temporary file lives until the call returns, which is as long as the span needs it.
  StartWithLogo(2, ByteSpan(RulerFile(60, 100)).first(500));
  EXPECT_EQ(graphics.DrawnArea().width, 0u);
  EXPECT_THAT(acpi_tables, testing::IsEmpty());
}

TEST_F(Screen, ALogoThatScalesToNothingDrawsNothing) {
  StartWithLogo(2, RulerFile(2000, 1));
  EXPECT_EQ(graphics.DrawnArea().y, kPrompt.y);
}

TEST_F(Screen, BadgesExtendTheAnnouncedArea) {
  static EFI_OEM_BADGING_PROTOCOL badging{
      [](auto, uint32_t* instance, uint32_t*, uint8_t** image, size_t* size, Placement* where, size_t* x, size_t* y) {
        if ((*instance)++ > 0) return EFI_NOT_FOUND;
        // The size has to be read before Release(), which gives the buffer away to the caller.
        Buffer file = RulerFile(10, 1);
        *size = file.size(), *image = file.Release(), *where = Placement::TopLeft, *x = 5, *y = 6;
        return EFI_SUCCESS;
      }};
  machine.protocols.Install(&badging);
  StartWithLogo(2, RulerFile(60, 100));
  const EFI_ACPI_BGRT table = acpi_tables.begin()->second;
  const auto* bmp = reinterpret_cast<BMP_HEADER*>(table.ImageAddress);
  // The area runs from the badge's corner (5, 6) to the logo's far corner, 420 + 184 = 604 and 140
  // + 307 = 447, so it is 604 - 5 = 599 by 447 - 6 = 441.
  EXPECT_EQ((Rectangle{table.ImageOffsetX, table.ImageOffsetY, bmp->Width, bmp->Height}), (Rectangle{5, 6, 599, 441}));
}

TEST_F(Screen, AUhdScreenGetsThePromptAsAPicture) {
  graphics.SetModes({{3840, 2160}});
  StartWithLogo(1, RulerFile(8, 8));
  EXPECT_EQ(graphics.blits.back(), (Rectangle{1280, 1968, 1280, 192}));
  EXPECT_FALSE(Drew({1724, 2081, 49 * 8, 19}));
}

TEST_F(Screen, OnlyABarOpenedBeforeTheLogoIsDrawn) {
  EXPECT_EQ(UpdateProgressBox(), EFI_UNSUPPORTED);
  EXPECT_EQ(InitProgressBox(100, 600, 103, 10, 0), EFI_INVALID_PARAMETER);
  ASSERT_EQ(InitProgressBox(100, 600, 103, 10, 4), EFI_SUCCESS);
  StartWithLogo(2, RulerFile(60, 100));
  UpdateProgressBox();
  // Four steps of 103 / 4 = 25 columns make the bar 100 wide, so column 200 is already outside.
  // The fill ends after column 149, at one half.
  for (const auto& [x, colour] : {std::pair(149, 0xC0C0C0u), {150, 0}, {198, 0xC0C0C0}, {200, 0}}) {
    EXPECT_EQ(graphics.Pixel(x, 605), colour) << x;
  }
  InitProgressBox(100, 500, 100, 10, 4);
  UpdateProgressBox();
  EXPECT_EQ(graphics.Pixel(100, 500), 0u);
}

TEST_F(Screen, TheNativeModeComesFromTheEdid) {
  uint8_t block[128] = {};
  EFI_EDID_DISCOVERED_PROTOCOL edid{0, block};
  machine.protocols.Install(&edid, graphics.Handle());
  const struct {
    uint8_t quiet_boot;
    uint32_t edid_size;
    ScreenSize native, expected;
  } cases[] = {
      {2, 128, {800, 600}, {800, 600}},  {2, 128, {2560, 1440}, {1920, 1080}}, {2, 128, {1280, 1024}, {1024, 768}},
      {2, 127, {800, 600}, {1024, 768}}, {1, 128, {800, 600}, {640, 480}},
  };
  for (const auto& [quiet_boot, edid_size, native, expected] : cases) {
    // Puts the cases on the same start, so a size of 640 by 480 at the end means that the mode was
    // left alone.
    SetGopModeNearest({640, 480});
    SetQuietBoot(quiet_boot);
    edid.SizeOfEdid = edid_size;
    // An EDID keeps the low eight bits of a size in one byte and the upper four in the high half
    // of another. 2560 is 0xA00, so byte 56 gets 0 and byte 58 gets 0xA0.
    block[24] = 2, block[56] = native.width, block[58] = native.width >> 8 << 4;
    block[59] = native.height, block[61] = native.height >> 8 << 4;
    SetNativeVideoMode();
    EXPECT_EQ(Size(), expected) << native.width;
  }
}

TEST_F(Screen, TheNearestModeIsTheLaterOfTwoAndItsFailureIsReported) {
  EXPECT_EQ(SetGopModeNearest({720, 540}), EFI_SUCCESS);
  // 720 by 540 lies exactly between 640 by 480 and 800 by 600.
  EXPECT_EQ(Size(), (ScreenSize{800, 600}));
  graphics.set_mode_status = EFI_DEVICE_ERROR;
  EXPECT_EQ(SetGopModeNearest({1000, 700}), EFI_DEVICE_ERROR);
}

// A driver that draws the dialogs itself tells the plain logo from the scaled one by the stored byte.
TEST_F(Screen, AnOverrideReadsTheQuietBootModeAsStored) {
  static std::vector<uint8_t> seen;
  static ENGINE_SERVICE_OVERRIDE_PROTOCOL other{.Initialize = [](auto...) { return EFI_SUCCESS; },
                                                .ExchangeData =
                                                    [](EngineData kind, bool, void*, void* pointer) {
                                                      if (kind == EngineData::QuietBoot)
                                                        seen.push_back(*static_cast<const uint8_t*>(pointer));
                                                      return EFI_SUCCESS;
                                                    }};
  StartWithLogo(2, RulerFile(60, 100));
  machine.protocols.Install(&other);
  ASSERT_EQ(ExchangeEngineData(), EFI_SUCCESS);
  EXPECT_THAT(seen, testing::ElementsAre(2));
}

TEST_F(Screen, TheLogoScreenComesBackInItsOwnMode) {
  StartWithLogo(2, RulerFile(60, 100));
  const Rectangle drawn = graphics.DrawnArea();
  const BltImage saved = SaveScreen();
  SetGopModeNearest({640, 480});
  RestoreScreen(saved);
  EXPECT_EQ(graphics.DrawnArea(), drawn);
}

}  // namespace
