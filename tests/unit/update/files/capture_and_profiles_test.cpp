#include "app/dialogs/message_box.h"
#include "platform/base/byte_reader.h"
#include "platform/base/strings.h"
#include "refboard/service/service_client.h"
#include "tests/support/setup_test.h"
#include "update/profiles/profile_dialog.h"

namespace {

using namespace fake;
using testing::ElementsAre;

constexpr KEY_RECORD kF12 = ScanKey(SCAN_F12);
constexpr KEY_RECORD kF2 = ScanKey(SCAN_F2);
constexpr KEY_RECORD kControlF2 = ScanKey(SCAN_F2, EFI_RIGHT_CONTROL_PRESSED);

struct ScreenCapture : SetupTest {};

TEST_F(ScreenCapture, WritesThePageUprightToTheChosenStick) {
  machine.AddDrive(DevicePath().PciRoot().Sata(0));
  FileSystem& full = machine.AddUsbStick();
  FileSystem& stick = machine.AddUsbStick();
  full.capacity = 1 << 20;
  EnterSetup();
  const std::u16string focus = Focused();
  Press(kF12, 2);
  Press(kEnter);
  EXPECT_TRUE(Shows(u"out of resources") && full.Files().empty());
  Press(kEnter);
  Press(kF12);
  Press(kEsc);
  EXPECT_EQ(Focused(), focus);

  const EFI_TIME time = {2021, 1, 3, 9, 5, 7, 0, 0, 0, 0, 0};
  gRT->SetTime(&time);
  Press(kF12);
  Click(u"fs2:\\ [USB 64 MB]");
  EXPECT_TRUE(Shows(u"Image saved in fs2:\\210103090507.BMP"));
  Press(kEnter);
  const Bytes file = stick.Read(u"\\210103090507.BMP").value();
  ASSERT_EQ(file.size(), 3'145'782u);
  for (const uint32_t y : {2, 95, 300, 767}) {
    EXPECT_EQ(*ReadAt<uint32_t>(file, 54 + (767 - y) * 4096) & 0xFFFFFF, machine.graphics.Pixel(0, y) & 0xFFFFFF) << y;
  }
}

constexpr char16_t kNoStick[] = u"Please ensure that USB flash drive";

TEST_F(ScreenCapture, TheBoxListsOnlyTheSticksThatAreStillThere) {
  FileSystem& first = machine.AddUsbStick();
  FileSystem& second = machine.AddUsbStick();
  EnterSetup();
  Press(kF12);
  EXPECT_TRUE(Shows(u"fs1:\\ [USB 64 MB]"));
  second.Pull();
  Wait(1000);
  EXPECT_TRUE(Shows(u"fs0:\\ [USB 64 MB]"));
  EXPECT_FALSE(Shows(u"fs1:\\"));
  first.Pull();
  Wait(1000);
  EXPECT_TRUE(Shows(kNoStick));
  Press(kEnter);
  EXPECT_EQ(gShownPage, gMainPage);
}

TEST_F(ScreenCapture, AStickPulledDuringTheWriteIsToldOf) {
  FileSystem& stick = machine.AddUsbStick();
  FileSystem& other = machine.AddUsbStick();
  EnterSetup();
  // The write holds the screen until the drive times out, and the user presses a key meanwhile.
  stick.before_write = [this, &stick] {
    stick.Pull();
    machine.keyboard.Queue(kEsc);
  };
  Press(kF12);
  Press(kEnter);
  EXPECT_TRUE(Shows(kNoStick));
  Press(kEnter);
  EXPECT_EQ(gShownPage, gMainPage);

  other.write_status = EFI_DEVICE_ERROR;
  Press(kF12);
  Press(kEnter);
  EXPECT_TRUE(Shows(u"out of resources"));
  EXPECT_THAT(other.Files(), testing::IsEmpty()) << "what the capture created stays behind";
}

TEST_F(ScreenCapture, SaysOnceThatThereIsNoStick) {
  EnterSetup();
  Press(kF12, 2);
  EXPECT_TRUE(Shows(u"Screen Capture Failed"));
  Press(kEnter);
  EXPECT_EQ(gShownPage, gMainPage);
}

struct Profiles : SetupTest {
  static int64_t Exchange(ProfileOperation operation, uint64_t* size, void** buffer) {
    if (operation == kProfileLoad)
      loaded.assign(static_cast<uint8_t*>(*buffer), static_cast<uint8_t*>(*buffer) + *size);
    if (operation == kProfileSave && result == 0) {
      *size = 3;
      *buffer = Buffer::CopyOf(Bytes(3, 9)).Release();
    }
    return result;
  }
  void Open() {
    EnterSetup();
    const size_t patience = std::exchange(machine.keyboard.patience, 100);
    machine.keyboard.Then([this, patience] {
      machine.keyboard.patience = patience;
      status = ShowProfileFileDialog(Exchange);
    });
    Settle();
  }
  // Returns the texts of the box that follows.
  std::vector<std::u16string> Save(const KEY_RECORD& key, std::u16string_view name) {
    Press(key);
    Type(name);
    Press(kEnter);
    const std::vector<std::u16string> box = Texts();
    Press(kEnter);
    EXPECT_TRUE(IsOpen());
    return box;
  }
  bool IsOpen() { return !status && Shows(u"KORU O.C. Profile allows"); }

  static inline int64_t result = 0;
  static inline Bytes loaded;
  std::optional<EFI_STATUS> status;
  FileSystem& disk = machine.AddDrive(DevicePath().PciRoot().Sata(0));
  FileSystem& stick = machine.AddUsbStick();
};

TEST_F(Profiles, ReplaceAFileOnlyWithAWholeProfile) {
  stick.Write(u"\\A.CMO", Bytes(50, 1));
  Open();
  const auto failure = testing::Contains(u"O.C. Profile failed to save the profile.");
  result = -1;
  EXPECT_THAT(Save(kF2, u"A"), failure);
  result = 0;
  EXPECT_THAT(Save(kF2, u"\\A"), failure);
  stick.write_status = EFI_DEVICE_ERROR;
  EXPECT_THAT(Save(kF2, u"A"), failure);
  stick.write_status = EFI_SUCCESS;
  stick.media.ReadOnly = true;
  EXPECT_THAT(Save(kF2, u"A"), testing::Contains(u"USB flash drive with NTFS format is not supported."));
  EXPECT_EQ(stick.Read(u"\\A.CMO"), Bytes(50, 1));

  stick.media.ReadOnly = false;
  EXPECT_THAT(Save(kF2, u"A"), testing::Contains(u"BIOS settings saved: fs1:\\A.CMO"));
  EXPECT_EQ(stick.Read(u"\\A.CMO"), Bytes(3, 9));
  EXPECT_THAT(stick.Files(), ElementsAre(u"\\A.CMO"));
}

TEST_F(Profiles, LoadingTellsTheCallbacksVerdictAndOnlyYesLeaves) {
  stick.Write(u"\\A.CMO", Bytes(50, 1));
  Open();
  Press(kEnter);
  const std::pair<int64_t, const char16_t*> verdicts[] = {{0, u"loaded successfully"},
                                                          {-1, u"damaged"},
                                                          {-2, u"this platform"},
                                                          {-3, u"CPU family"},
                                                          {5, u"failed to load"}};
  for (const auto& [verdict, text] : verdicts) {
    result = verdict;
    Press(kEnter, 2);
    EXPECT_TRUE(Shows(text)) << verdict;
    Press(kEnter);
  }
  EXPECT_EQ(loaded, Bytes(50, 1));
  Press(kEsc);
  Click(u"No");
  EXPECT_TRUE(IsOpen());
  Click(u"Exit");
  Click(u"Yes");
  EXPECT_EQ(status, EFI_SUCCESS);
  EXPECT_EQ(gShownPage, gAdvancedFrame);
}

TEST_F(Profiles, ACaptureOverAQuestionLeavesItOpenAndUnanswered) {
  stick.Write(u"\\A.CMO", Bytes(50, 1));
  Open();
  Press(kEnter, 2);
  Press(kF12);
  Press(kEnter, 2);
  EXPECT_EQ(stick.Files().size(), 2u);
  ASSERT_TRUE(Shows(u"Do you want to load the BIOS settings?") && loaded.empty());
  Press(kEnter);
  EXPECT_EQ(loaded.size(), 50u);
}

TEST_F(Profiles, TheExportListsTheShownSettingsOfTheBoard) {
  stick.Write(u"\\A_setting.txt", Bytes(100'000, 'x'));
  StartBoardOnce();
  refboard::InstallServiceClient();
  Open();
  Save(kControlF2, u"A");
  const Bytes file = stick.Read(u"\\A_setting.txt").value();
  const std::u16string text = Ucs2FieldText(file);
  EXPECT_EQ(file.size(), text.size() * 2);
  EXPECT_TRUE(text.starts_with(u"\uFEFF[20") && text.substr(21, 3) == u"]\r\n" && text.ends_with(u"]\r\n"));
  const std::string lines = Narrow(text);
  for (const char* listed : {"\nSATA Mode [AHCI]\r", "\nNetwork Stack [Disabled]\r", "\nAsset Tag ["}) {
    EXPECT_THAT(lines, testing::HasSubstr(listed));
  }
  // Suppressed, on an excluded form, and of another form set.
  for (const char* left_out : {"IPv4 Network Boot", "Administrator", "\nNote ["}) {
    EXPECT_THAT(lines, testing::Not(testing::HasSubstr(left_out)));
  }
}

TEST_F(Profiles, NeedAUsbDrive) {
  machine.protocols.RemoveHandle(stick.handle);
  Open();
  EXPECT_TRUE(Shows(u"Unable to launch O.C. Profile"));
  Press(kEnter);
  EXPECT_EQ(status, EFI_LOAD_ERROR);
}

}  // namespace
