#include "app/layout/pages.h"
#include "platform/uefi/request_variables.h"
#include "tests/unit/board/erase/erase_fixture.h"

namespace {

using testing::IsEmpty;

struct SecureErasePage : EraseTest {
  SecureErasePage() { FitHardware(); }

  void Open() {
    EnterSetup();
    OpenPath({u"Tools", u"SSD Secure Erase"});
  }

  void StoreSataMode(uint8_t raid) {
    StartBoardOnce();
    BOARD_SETUP setup = StoredSetup();
    setup.SataRaidMode = raid;
    StoreSetup(setup);
  }

  static bool OnThePage() { return Shows(u"Total Capacity"); }
};

TEST_F(SecureErasePage, ErasesTheChosenDriveWithAMovingBarAndResets) {
  AddNvme("KORU NVMe SSD 1TB");
  AddNvme("Old drive").identity.AdminCommands = 0;
  AddSata();
  sata->drive.erase_seconds = 12;
  bool progress_moved = false;
  spoil = [&](const ATA_COMMAND_BLOCK& command) {
    if (command.Command == kAtaSecurityEraseUnit) progress_moved = Shows(u"10%");
  };
  Open();
  Press(fake::kDown);
  Press(fake::kEnter);
  EXPECT_TRUE(OnThePage()) << "an unsupported drive shows nothing";
  Screenshot("erase_page");
  Press(fake::kDown);
  Press(fake::kEnter);
  EXPECT_TRUE(Shows(u"will delete all partitions"));
  Click(u"Ok");
  Screenshot("erase_question");
  Click(u"Ok");
  Wait(13000);
  EXPECT_TRUE(progress_moved);
  EXPECT_TRUE(Shows(u"completed successfully"));
  Press(fake::kEnter);
  EXPECT_EQ(outcome, fake::Outcome::Reset);
  EXPECT_THAT(nvme[0].formats, IsEmpty());
}

TEST_F(SecureErasePage, DecliningErasesNothingAndAFailureLeavesTheRowsUsable) {
  FakeNvme& drive = AddNvme("NVMe SSD");
  AddSata();
  Open();
  for (const bool second_question : {false, true}) {
    for (const bool by_key : {false, true}) {
      Click(u"NVMe SSD");
      if (second_question) Click(u"Ok");
      by_key ? Press(fake::kEsc) : Click(u"Cancel");
      ASSERT_TRUE(OnThePage());
    }
  }
  EXPECT_THAT(drive.formats, IsEmpty());

  drive.format_status = EFI_DEVICE_ERROR;
  failures = {{commands.size() + 3, EFI_TIMEOUT}};
  for (const auto& [name, message] : {std::pair{u"NVMe SSD", u"does not support"}, {u"KORU SATA SSD", u"stopped"}}) {
    for (const auto* text : {name, u"Ok", u"Ok"}) Click(text);
    EXPECT_TRUE(Shows(message));
    Click(u"Ok");
    ASSERT_TRUE(OnThePage());
  }
}

TEST_F(SecureErasePage, AFrozenDriveAsksForAPowerCycle) {
  AddSata();
  sata->drive.Freeze();
  Open();
  Click(u"Frozen");
  EXPECT_TRUE(Shows(u"partititions"));
  Click(u"Ok");
  Screenshot("erase_frozen");
  Click(u"Ok");
  EXPECT_EQ(outcome, fake::Outcome::Reset);
  EXPECT_EQ(kSecureEraseRequest.Read(), 1);
  EXPECT_THAT(commands, testing::Each(kAtaIdentifyDevice));
}

TEST_F(SecureErasePage, TheRequestOpensItAtPowerOnAndLeavingEndsOnTheStartPage) {
  AddSata();
  kSecureEraseRequest.Write(1, kVariableStoredRuntime);
  PowerOnWith(fake::Key(u'x'));
  ASSERT_TRUE(OnThePage());
  EXPECT_EQ(kSecureEraseRequest.Read(), 0);
  Press(fake::kEsc);
  Click(u"No");
  ASSERT_TRUE(OnThePage());
  Press(fake::kTab, 4);
  EXPECT_EQ(Focused(), u"Exit");
  Press(fake::kEnter);
  Click(u"Yes");
  EXPECT_EQ(gShownPage, gAdvancedFrame);
  OpenPath({u"Tools", u"SSD Secure Erase"});
  EXPECT_TRUE(OnThePage());
}

TEST_F(SecureErasePage, WithoutDrivesItShowsAnEmptyTable) {
  Open();
  ASSERT_TRUE(OnThePage());
  EXPECT_FALSE(Shows(u"No solid-state drive was found."));
}

TEST_F(SecureErasePage, StaysClosedWhileTheControllerIsInRaidMode) {
  StoreSataMode(1);
  kSecureEraseRequest.Write(1, kVariableStoredRuntime);
  Open();
  for (const char* when : {"in RAID mode", "after AHCI was saved"}) {
    EXPECT_TRUE(Shows(u"Set the SSDs to [AHCI]")) << when;
    Press(fake::kEnter);
    EXPECT_EQ(gShownPage, gAdvancedFrame);
    StoreSataMode(0);
    Activate(u"SSD Secure Erase");
  }
}

}  // namespace
