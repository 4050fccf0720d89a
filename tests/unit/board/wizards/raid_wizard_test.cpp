/*
 * Clicks through the RAID wizard by the texts on its pages and checks what they show, what the
 * board logs and whether the machine resets. Open fits the hardware that an option string
 * describes and enters setup with the wizard's flag set, so that the tests start on the wizard's
 * first page. HaveVolumes has to run before Open, while the board has not yet started. From there
 * the tests walk from page to page, with ShownPorts reducing a list of disks to its port digits
 * and Log showing which volumes were really requested.
 */
#include "engine/settings/save.h"
#include "platform/base/device_path_nodes.h"
#include "platform/base/protocol.h"
#include "platform/uefi/board_raid.h"
#include "platform/uefi/request_variables.h"
#include "refboard/parts.h"
#include "tests/support/board_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

struct RaidWizard : BoardTest {
  // The flag has to be in the store before setup is entered, because entering setup is what opens
  // the wizard; no test presses F11 for its first page. The first test then reads the flag as 0,
  // so it serves for one entry.
  void Open(std::string_view options = "") {
    FitHardware(options);
    StartBoardOnce();
    kWizardRaidFlag.Write(1, kVariableStoredBoot);
    for (const char* part : {"raid-switch", "raid", "tuning"}) refboard::FitPart(part);
    EnterSetup();
  }

  // Pairs of a level and a port mask, as the board's driver keeps them.
  static void HaveVolumes(std::array<uint8_t, 8> volumes) {
    // Eight bytes hold four pairs, and bit 0 of a mask is port 1. {level 1, 0x03, 0, 0, level 0,
    // 0x30} is Volume1 on ports 1 and 2, an empty second slot, and Volume3 on ports 5 and 6.
    SetVariableData(u"RaidVolumes", kRaidFormSetGuid, kVariableStoredBoot, volumes);
  }

  void ClickThrough(std::initializer_list<std::u16string_view> texts) {
    for (const std::u16string_view text : texts) Click(text);
  }
  // Starts at the choice between PCIe and SATA, passes the list of disks, and stops where the RAID
  // type is chosen but not yet confirmed.
  void WalkToTypes(std::u16string_view function) { ClickThrough({u"SATA mode", u"Next", u"Next", function, u"Next"}); }

  // The numbers of the ports whose disks the page lists.
  static std::string ShownPorts() {
    std::string ports;
    for (const std::u16string& text : Texts()) {
      // The character after "Port " is the port's digit, so this works for single-digit ports.
      // "Port 1 KORU SATA SSD 500GB" adds "1"; asking for "GB" leaves out texts that name a port
      // without a disk.
      if (text.starts_with(u"Port ") && text.find(u"GB") != text.npos) ports += static_cast<char>(text[5]);
    }
    return ports;
  }

  std::string Log() const { return machine.status_codes.log; }
};

TEST_F(RaidWizard, CreatesAMirrorAfterTwoConfirmationsAndResets) {
  Open();
  EXPECT_EQ(kWizardRaidFlag.Read(), 0);
  Screenshot("raid_port");
  Click(u"Next");
  EXPECT_TRUE(Shows(u"installed hard disk drives.")) << "PCIe is chosen at first, and both disks are SATA";
  EXPECT_FALSE(Shows(u"RAID Volume info"));
  Screenshot("raid_no_disks");
  Click(u"Next");
  // One Back is enough to reach the choice of the mode again, so the Next before it did not lead
  // past the page without disks.
  ClickThrough({u"Back", u"SATA mode", u"Next"});
  EXPECT_TRUE(Shows(u"Port 1 KORU SATA SSD 500GB\n500.1GB, SATA"));
  Click(u"Next");
  Screenshot("raid_function");
  ClickThrough({u"Next", u"Easy Backup (RAID10)"});
  Screenshot("raid_backup");
  Click(u"Next");
  EXPECT_EQ(ShownPorts(), "12");
  Screenshot("raid_confirm");
  Click(u"Yes");
  EXPECT_TRUE(Shows(u"WARINING!"));
  // The second confirmation has to name the same disks as the first.
  EXPECT_EQ(ShownPorts(), "12");
  Click(u"Yes");
  EXPECT_TRUE(Shows(u"Volume: Volume1\nRAID Level: RAID 1\nSize: 500.1GB"));
  Screenshot("raid_result");
  ClickThrough({u"Yes", u"Ok"});
  EXPECT_EQ(outcome, fake::Outcome::Reset);
}

// In disks, each character stands for one port, counted from 1: S is a SATA disk, P a PCIe disk
// and - an empty port. With SATA chosen, "SPS-SS" therefore lists ports 1, 3, 5 and 6.
struct Creation {
  const char* disks;
  const char16_t* function;
  const char16_t* type;
  const char* confirmed;
  const char* request;  // null when none may be made
};

struct RaidCreation : RaidWizard, testing::WithParamInterface<Creation> {};

TEST_P(RaidCreation, TakesOnlyDisksThatWereConfirmed) {
  const Creation& expected = GetParam();
  Open(std::string("raid-disks=") + expected.disks);
  WalkToTypes(expected.function);
  ClickThrough({expected.type, u"Next"});
  EXPECT_EQ(ShownPorts(), expected.confirmed);
  ClickThrough({u"Yes", u"Yes"});
  EXPECT_EQ(Shows(u"Congratulations"), expected.request != nullptr);
  if (expected.request) {
    EXPECT_THAT(Log(), HasSubstr(expected.request));
  } else {
    // The shorter text rules out a volume of whatever level, not just the one that was chosen.
    EXPECT_THAT(Log(), Not(HasSubstr("board: RAID")));
  }
}

// The ports in a request are a hexadecimal mask with bit 0 for port 1: 35 is binary 110101, which
// is ports 1, 3, 5 and 6. In the fourth row port 2 is confirmed but absent from the mask 05, and
// in the last row, where ports 1 and 2 are confirmed, no request is made.
constexpr Creation kCreations[] = {
    {"SPS-SS", u"Super Speed", u"Super Speed (RAID 0)", "1356", "RAID 0 on ports 35 with 64 KB strips created"},
    {"SPS-SS", u"Super Speed", u"Super Speed (RAID 5)", "135", "RAID 5 on ports 15"},
    {"PSSSSS", u"Easy Backup", u"Easy Backup (RAID10)", "2345", "RAID 10 on ports 1E"},
    {"SsS", u"Super Speed", u"Super Speed (RAID 0)", "123", "RAID 0 on ports 05"},
    {"SsS", u"Easy Backup", u"Easy Backup (RAID1)", "12", nullptr},
};
INSTANTIATE_TEST_SUITE_P(Types, RaidCreation, testing::ValuesIn(kCreations));

// As the generic firmware's drivers do, a storage driver may answer in a text box of its own.
TEST_F(RaidWizard, WhatTheStorageDriverDrawsIsPaintedOver) {
  Open();
  // The replacement must convert to a plain function pointer and so cannot capture; a static keeps
  // the driver's own callback within its reach.
  static decltype(EFI_HII_CONFIG_ACCESS_PROTOCOL::Callback) callback;
  for (EFI_HANDLE handle : LocateHandles<EFI_HII_CONFIG_ACCESS_PROTOCOL>()) {
    const auto node = NodeAs<VENDOR_DEVICE_PATH>(HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle), HARDWARE_DEVICE_PATH,
                                                 HW_VENDOR_DP);
    if (!node || node->Guid != kRaidDriverPathGuid) continue;
    auto* driver = HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(handle);
    callback = std::exchange(driver->Callback, [](auto... arguments) {
      gST->ConOut->ClearScreen(gST->ConOut);
      return callback(arguments...);
    });
  }
  // Fails if no handle carried the storage driver's path, in which case nothing would have been
  // replaced and the test would prove nothing.
  ASSERT_TRUE(callback);
  ClickThrough({u"SATA mode", u"Next"});
  EXPECT_TRUE(Shows(u"Port 1 KORU SATA SSD 500GB\n500.1GB, SATA"));
  EXPECT_TRUE(ScreenShowsFrame());
}

TEST_F(RaidWizard, ATypeThatThePageDoesNotOfferIsForgotten) {
  Open("raid-disks=SSSPP");
  WalkToTypes(u"Super Speed");
  Click(u"Super Speed (RAID 5)");
  Screenshot("raid_speed");
  ClickThrough({u"Back", u"Back", u"Back", u"PCIE mode", u"Next", u"Next", u"Next", u"Next", u"Yes", u"Yes"});
  // RAID 5 needs three disks and the PCIe mode has two, so the choice made for the SATA disks must
  // not survive the change of mode. Mask 18 is binary 11000, the PCIe disks in ports 4 and 5.
  EXPECT_THAT(Log(), HasSubstr("RAID 0 on ports 18"));
}

TEST_F(RaidWizard, DecliningOrFailingCreatesNothingAndStaysInTheWizard) {
  Open("raid-fault");
  WalkToTypes(u"Easy Backup");
  // Declines at the first and then at the second confirmation, by Enter and by Esc. Enter counts
  // as declining because Yes is not what has the focus when a confirmation opens.
  for (const bool second : {false, true}) {
    for (const KEY_RECORD& key : {fake::kEnter, fake::kEsc}) {
      Click(u"Next");
      if (second) Click(u"Yes");
      Press(key);
      EXPECT_EQ(Focused(), u"Next");
    }
  }
  EXPECT_THAT(Log(), Not(HasSubstr("board: RAID")));

  ClickThrough({u"Next", u"Yes", u"Yes"});
  EXPECT_TRUE(Shows(u"could not be created"));
  Click(u"Ok");
  EXPECT_TRUE(Shows(u"Easy Backup (RAID1)"));
  EXPECT_FALSE(gSettingsModified);
}

TEST_F(RaidWizard, ShowsExistingVolumesAndThenTheNewOneEvenAfterTheCacheWasRebuilt) {
  // The second slot is left empty so that the new volume has to fill the gap and become Volume2,
  // not Volume4.
  HaveVolumes({kRaidLevel1, 0x03, 0, 0, kRaidLevel0, 0x30});
  Open("raid-disks=SSSSPP");
  ClickThrough({u"SATA mode", u"Next", u"Cancel"});
  // Throws the cached settings away between two visits to the wizard; the volumes must still be
  // found on the second one.
  DiscardChanges(false);
  Press(fake::ScanKey(SCAN_F11));
  ClickThrough({u"Next", u"RAID Volume info"});
  EXPECT_EQ(ShownPorts(), "12");
  Click(u"Volume3");
  // Striping adds the sizes of its two disks of 500.1GB, where the mirror in the first test shows
  // the size of one.
  EXPECT_TRUE(Shows(u"Volume: Volume3\nRAID Level: RAID 0\nSize: 1000.2GB\nStatus: Normal"));
  EXPECT_EQ(ShownPorts(), "56");
  Screenshot("raid_volumes");
  Click(u"Ok");
  EXPECT_EQ(Focused(), u"RAID Volume info");
  Screenshot("raid_disks");

  ClickThrough({u"Next", u"Next", u"Next", u"Yes", u"Yes"});
  EXPECT_TRUE(Shows(u"Volume: Volume2"));
  // Ports 1 and 2 already belong to Volume1, which leaves the SATA disks in ports 3 and 4. SATA is
  // still chosen from before the Cancel.
  EXPECT_EQ(ShownPorts(), "34");
}

TEST_F(RaidWizard, ListsNothingWithoutTheStorageDriver) {
  Open("no-raid");
  ClickThrough({u"SATA mode", u"Next", u"Next"});
  EXPECT_TRUE(Shows(u"No available disk drives."));
}

TEST_F(RaidWizard, InAhciModeAsksForTheChangeAndLeavesItsFlag) {
  Open("no-raid-switch");
  Screenshot("raid_enable");
  // Yes agrees to the change of mode and No turns down the question after it; the flag must not be
  // left behind by half an agreement.
  ClickThrough({u"Yes", u"No"});
  EXPECT_EQ(kWizardRaidFlag.Read(), 0);
  Press(fake::ScanKey(SCAN_F11));
  ClickThrough({u"Yes", u"Yes"});
  EXPECT_EQ(outcome, fake::Outcome::Reset);
  uint32_t attributes = 0;
  // The same value and attributes that Open writes, so the next entry into setup continues in the
  // wizard.
  EXPECT_EQ(kWizardRaidFlag.Read(&attributes), 1);
  EXPECT_EQ(attributes, kVariableStoredBoot);
}

}  // namespace
