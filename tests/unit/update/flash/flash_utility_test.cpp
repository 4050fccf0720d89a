#include "platform/base/byte_reader.h"
#include "platform/base/guards.h"
#include "platform/uefi/board_stores.h"
#include "refboard/flash/update_support.h"
#include "refboard/options.h"
#include "tests/unit/update/flash/flash_test.h"

namespace {

using namespace fake;

struct FlashUtility : FlashTest {
  void OpenFileList() {
    OpenUtility();
    Press(kEsc);
    Press(kEnter);
  }
  void ChooseRow(int row) {
    Press(ScanKey(SCAN_HOME));
    Press(kDown, row);
    Press(kEnter);
  }
  void ReadRow(int row) {
    ChooseRow(row);
    ASSERT_TRUE(Shows(u"Do you want to read this file?"));
    Press(kEnter);
  }
  void ExpectNothingLeftBehind() {
    EXPECT_EQ(LocateProtocol<KORU_FLASH_PROTOCOL>(), &resident);
    EXPECT_EQ(LocateHandles<KORU_FLASH_PROTOCOL>().size(), 1u);
    EXPECT_EQ(machine.images.Loaded(), 0u);
    EXPECT_EQ(stick.OpenFiles(), 0u);
  }

  FileSystem& stick = machine.AddUsbStick();
};

TEST_F(FlashUtility, FlashesAFileFromAFolderAndResetsUnanswered) {
  const Bytes update = Update();
  stick.Write(u"\\BIOS\\NEW.CAP", update);
  OpenFileList();
  EXPECT_TRUE(Shows(u"Model:  Resident") && Shows(u"Version:  5009") && Shows(u"fs0:\\ [64 MB]"));
  for (const auto* folder : {u"fs0:\\BIOS\\", u"fs0:\\", u"fs0:\\BIOS\\"}) {
    ChooseRow(0);
    EXPECT_THAT(Texts(), testing::Contains(std::u16string(u"File Path: ") + folder));
  }
  ReadRow(1);
  EXPECT_TRUE(Shows(u"Model: ZYG VANTA Q100-K DARIVI\n  Ver. 5010\n  Date: 09/17/2019"));
  WatchPathLineWhileWriting();
  // Keys during the writing reach neither the page nor the box that follows.
  machine.keyboard.Queue(kEnter);
  const ScopedEvent typist =
      ScopedEvent::Timer(TimerRelative, 200 * kTimerMillisecond, [](auto...) { Firmware().keyboard.Queue(kEsc); });
  Settle();
  EXPECT_TRUE(ChipHolds(update));
  // The name that the image's model and version give, in the folder that it came from.
  EXPECT_EQ(path_line_while_writing, u"File Path: fs0:\\BIOS\\ZYG VANTA Q100-K DARIVI-KORU-5010.CAP");
  Wait(4500);
  EXPECT_TRUE(Shows(u"Update successfully!"));
  machine.keyboard.patience = 1000;
  Settle();
  EXPECT_EQ(machine.reset, EfiResetCold);
  EXPECT_EQ(refboard::InstalledFirmwareVersion(), "5010");
}

TEST_F(FlashUtility, RunsNoCodeOfABadImage) {
  Bytes altered = Update();
  altered[300'000] ^= 1;
  Bytes overstated = image::Join({Bytes(2048), Update()});
  WriteAt(overstated, 0, FIRMWARE_CAPSULE_HEADER{FIRMWARE_CAPSULE_HEADER::kGuid, 0, 0, 1 << 30, 0});
  const std::pair<Bytes, const char16_t*> files[] = {
      {{}, u"Reading failed!"},
      {Bytes(9000, 'x'), u"not a UEFI BIOS!"},
      {Bytes(altered.begin(), altered.end() - 4096), u"not a UEFI BIOS!"},
      {Update(kBoardModel, EFI_SECURITY_VIOLATION), u"not a UEFI BIOS!"},
      {altered, u"not a proper BIOS!"},
      {overstated, u"not a proper BIOS!"},
      {Update("Another board"), u"not a proper BIOS!"},
  };
  stick.Write(u"\\A.CAP", {});
  OpenFileList();
  for (const auto& [contents, message] : files) {
    stick.Write(u"\\A.CAP", contents);
    ReadRow(0);
    EXPECT_TRUE(Shows(message)) << contents.size();
    Press(kEnter);
    ExpectNothingLeftBehind();
  }
  EXPECT_THAT(machine.images.started, testing::IsEmpty());
  EXPECT_TRUE(ChipIsBlank());
}

// An image's own module would accept the image that carries it.
TEST_F(FlashUtility, RunsNoCodeOfAGoodImageWhenNoModuleIsRunning) {
  machine.protocols.Remove(KORU_FLASH_PROTOCOL::kGuid);
  stick.Write(u"\\A.CAP", Update());
  OpenFileList();
  ReadRow(0);
  EXPECT_TRUE(Shows(u"not a proper BIOS!"));
  EXPECT_THAT(machine.images.started, testing::IsEmpty());
  EXPECT_TRUE(ChipIsBlank());
}

TEST_F(FlashUtility, GoesOnAfterNoAndAfterAFailure) {
  refboard::SetOptions("flash-fault");
  stick.Write(u"\\A.CAP", Update());
  OpenFileList();
  ReadRow(0);
  Click(u"No");
  EXPECT_TRUE(Shows(u"Version: 5010") && ChipIsBlank());
  ExpectNothingLeftBehind();

  ReadRow(0);
  Press(kEnter);
  EXPECT_TRUE(Shows(u"BIOS update failed!") && Shows(u"A block of the flash chip could not be written."));
  Press(kEnter);
  EXPECT_TRUE(Shows(u"[ESC] Exit") && !Shows(u"Processing"));
  EXPECT_EQ(PathLine(), u"File Path: fs0:\\");
  ExpectNothingLeftBehind();
  EXPECT_FALSE(refboard::HoldsUpdate());

  machine.protocols.RemoveHandle(stick.handle);
  ReadRow(0);
  EXPECT_TRUE(Shows(u"Reading failed!"));
  Press(kEnter);
  Press(kEsc);
  Click(u"No");
  for (const auto* next : {u"Exit", u"Internet (Offline)", u"fs0:\\ [64 MB]"}) {
    Press(kTab);
    EXPECT_EQ(Focused(), next);
  }
  Click(u"Exit");
  Click(u"Yes");
  EXPECT_EQ(Focused(), u"QV Flash 3 Utility");
}

TEST_F(FlashUtility, WarnsOfEncryptedDrivesWhenATpmIsInUse) {
  stick.Write(u"\\A.CAP", Update());
  OpenFileList();
  BOARD_SETUP setup = StoredSetup();
  setup.TpmSupport = 1;
  StoreSetup(setup);
  ChooseRow(0);
  EXPECT_TRUE(Shows(u"Important Notice!!!"));
  Click(u"No");
  EXPECT_TRUE(Shows(u"File Path: "));
}

TEST_F(FlashUtility, TakesTheCapsuleInTheUpdateBootMode) {
  const Bytes update = Update();
  stick.Write(u"\\A.CAP", update);
  refboard::SetOptions("flash-update=A.CAP");
  refboard::EnterFlashUpdateMode();
  EnterSetup();
  EXPECT_TRUE(ChipHolds(update));
  Press(kEnter);
  EXPECT_EQ(outcome, Outcome::Reset);
}

TEST_F(FlashUtility, ResetsWhenLeftAfterAMissingCapsule) {
  refboard::EnterFlashUpdateMode();
  EnterSetup();
  EXPECT_TRUE(Shows(u"Update failed!"));
  Press(kEnter);
  Press(kEsc);
  Click(u"Yes");
  EXPECT_EQ(outcome, Outcome::Reset);
}

TEST_F(FlashUtility, OpensInRecoveryWithoutDrivesOrInternet) {
  machine.protocols.RemoveHandle(stick.handle);
  machine.variables.SetValue(kBoardItemControlName, kBoardItemControlGuid, BOARD_ITEM_CONTROL{});
  refboard::EnterRecoveryMode();
  EnterSetup();
  EXPECT_TRUE(Shows(u"Resident") && !Shows(u"Internet") && !Shows(u"MB]"));
  EXPECT_EQ(Focused(), u"Exit");
  Press(kEnter, 2);
  EXPECT_EQ(outcome, Outcome::Reset);
}

}  // namespace
