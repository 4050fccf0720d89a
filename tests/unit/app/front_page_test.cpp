/*
 * Tests the start screen: the order of its tiles, the boot priority and boot menu pages behind
 * them, and the F8 boot list of the easy mode. The fixture puts a drive into the machine, and
 * AddBootOptions fills it with images that record their names when started. Boot options have to
 * be added before EnterSetup. A dragged tile is stored by the next save in setup, while a dragged
 * boot order is stored once leaving its page is confirmed with Ok.
 */
#include "app/front/front_page.h"

#include "app/layout/pages.h"
#include "platform/base/strings.h"
#include "platform/uefi/board_stores.h"
#include "tests/support/boot_test.h"
#include "tests/support/setup_test.h"

namespace {

using testing::ElementsAre;

constexpr EFI_GUID kTileOrderGuid = Guid("4DB88A62-6721-47A0-9082-280B00323594");

struct FrontPage : SetupTest {
  // Numbered from 1. A name in lower case makes a disabled option.
  void AddBootOptions(const std::vector<std::string>& names) {
    Words order;
    for (const std::string& name : names) {
      const std::u16string file = u"\\" + Widen(name) + u".efi";
      disk.Write(file, machine.images.Define(name));
      // The size is taken before the element is added, so the numbers run 1, 2, 3 and match the
      // variable names.
      order.push_back(order.size() + 1);
      machine.variables.Set(
          kBootOptions.VariableName(order.back()), kGlobalVariableGuid,
          LoadOptionBytes(std::islower(name[0]) ? 0 : BOOT_OPTION::kActive, Widen(name), disk.path.File(file).bytes()));
    }
    machine.variables.Set(u"BootOrder", kGlobalVariableGuid, ElementBytes(order));
  }

  // A failed ASSERT inside a helper returns only from the helper; the test that called it carries
  // on and is marked as failed.
  void GoToFrontPage() {
    OpenPath({u"Exit", u"Go to the Start Screen"});
    Press(fake::kEnter);
    ASSERT_EQ(gShownPage, gFrontPage);
  }

  void SaveFromSetup() {
    Click(u"Setup");
    Press(fake::ScanKey(SCAN_F10));
    Press(fake::kEnter);
    ASSERT_EQ(outcome, fake::Outcome::Reset);
  }

  Words Stored(std::u16string_view name, const EFI_GUID& guid = kGlobalVariableGuid) const {
    return machine.variables.Array<uint16_t>(name, guid);
  }

  // Present in every test, so the ones without boot options run with an empty drive.
  fake::FileSystem& disk = machine.AddDrive(fake::DevicePath().PciRoot().Pci(9, 0));
  std::vector<std::string>& started = machine.images.started;
};

TEST_F(FrontPage, ADraggedTileKeepsItsPlaceOnceSaved) {
  EnterSetup();
  GoToFrontPage();
  Drag(CentreOf(u"UEFI Shell"), CentreOf(u"Setup"));
  EXPECT_EQ(gShownPage, gFrontPage);
  EXPECT_THAT(Stored(u"FPLayoutOrder", kTileOrderGuid), ElementsAre());
  SaveFromSetup();
  // The tiles are numbered 5 to 9. Tile 7, the shell, takes the place of tile 5, and tiles 5 and 6
  // each move one place on.
  EXPECT_THAT(Stored(u"FPLayoutOrder", kTileOrderGuid), ElementsAre(7, 5, 6, 8, 9));
}

TEST_F(FrontPage, AnyStoredOrderShowsEachTileOnce) {
  // The results fit a walk over five places in which an unknown or repeated number gives its place
  // to the lowest tile not yet used. For 6, 6, 7, 8, 9 the second 6 is a repeat, so 5 goes there.
  // For 4, 0xFFFF, 5, 10, 6 the places become 5, 6, then 7 as 5 is taken, then 8, then 9 as 6 is
  // taken. Numbers after the fifth are ignored.
  const std::pair<Words, Words> kCases[] = {
      {{9, 8, 7, 6, 5}, {9, 8, 7, 6, 5}},       {{6, 6, 7, 8, 9}, {6, 5, 7, 8, 9}},
      {{4, 0xFFFF, 5, 10, 6}, {5, 6, 7, 8, 9}}, {{8}, {8, 5, 6, 7, 9}},
      {{5, 6, 7, 9, 8, 5, 6}, {5, 6, 7, 9, 8}},
  };
  const std::u16string kNames[] = {u"Setup", u"Exit", u"UEFI Shell", u"Boot Priority", u"Boot Menu"};
  EnterSetup();
  for (const auto& [stored, shown] : kCases) {
    machine.variables.Set(u"FPLayoutOrder", kTileOrderGuid, ElementBytes(stored));
    BuildFrontPage();
    ShowLayoutPage(gFrontPage);
    for (const uint16_t tile : shown) {
      // The focus starts on the first tile and Right follows the order shown, so the walk reads
      // the layout from the screen.
      EXPECT_EQ(Focused(), kNames[tile - 5]);
      Press(fake::kRight);
    }
    SaveFrontPageLayout();
    EXPECT_EQ(Stored(u"FPLayoutOrder", kTileOrderGuid), shown);
  }
}

TEST_F(FrontPage, AnOrderThatCannotBeReadForWantOfMemoryIsNotSavedOver) {
  const Words stored = {9, 8, 7, 6, 5};
  machine.variables.Set(u"FPLayoutOrder", kTileOrderGuid, ElementBytes(stored));
  EnterSetup();
  // Fails only requests of 10 bytes, the size of the stored order, while the page is built.
  machine.memory.fail_if = [&](size_t size) { return size == ElementBytes(stored).size(); };
  BuildFrontPage();
  machine.memory.fail_if = nullptr;
  EXPECT_THAT(SaveFrontPageLayout(), testing::IsEmpty());
  EXPECT_EQ(Stored(u"FPLayoutOrder", kTileOrderGuid), stored);
}

TEST_F(FrontPage, TheShellComesFromADriveWhenTheFirmwareHasNoneAndExitEndsSetup) {
  disk.Write(u"\\shell.efi", machine.images.Define("shell"));
  EnterSetup();
  GoToFrontPage();
  Click(u"UEFI Shell");
  EXPECT_THAT(started, ElementsAre("shell"));
  Click(u"Exit");
  EXPECT_EQ(outcome, fake::Outcome::Returned);
}

TEST_F(FrontPage, ADraggedBootOrderOutlivesTheNextSaveAndEnablesNothing) {
  AddBootOptions({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "off"});
  EnterSetup();
  GoToFrontPage();
  Click(u"Boot Priority");
  Drag(CentreOf(u"K"), CentreOf(u"J"));
  Press(fake::kEsc);
  Click(u"Cancel");
  EXPECT_EQ(gShownPage, gBootPriorityPage);
  // K is option 11 and J is option 10. Index 9 still holding 10 shows that the drag has not been
  // stored yet.
  EXPECT_EQ(Stored(u"BootOrder").at(9), 10);

  ClickAt({64, 104});
  Click(u"Ok");
  const Words dragged = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10, 12};
  EXPECT_EQ(Stored(u"BootOrder"), dragged);
  SaveFromSetup();
  // The save in setup writes the boot order as well, and must not put back the one from before the
  // drag.
  EXPECT_EQ(Stored(u"BootOrder"), dragged);
  // The twelfth option is Boot000C, as the names count in hexadecimal. A load option begins with
  // its attributes, so 0 here means that it is still disabled.
  EXPECT_EQ(Stored(u"Boot000C").at(0), 0);
}

TEST_F(FrontPage, TheBootMenuPageBootsWhatAButtonNames) {
  AddBootOptions({"First", "Second", "Third"});
  EnterSetup();
  GoToFrontPage();
  // Shifts the remaining options by one position, so a button that booted by its original position
  // would start the wrong image.
  gBootOptions.erase(gBootOptions.begin());  // as deleting it in setup does
  Click(u"Boot Menu");
  Click(u"Second");
  EXPECT_THAT(started, ElementsAre("Second"));

  Click(u"Boot Menu");
  Press(fake::kEsc);
  Click(u"Cancel");
  EXPECT_EQ(gShownPage, gBootMenuPage);
  Press(fake::kEnter);
  Click(u"Ok");
  EXPECT_EQ(gShownPage, gFrontPage);
}

TEST_F(FrontPage, F8ListsTheEnabledEntriesOnlyInTheEasyModeOfABoardThatAllowsIt) {
  const auto f8 = fake::ScanKey(SCAN_F8);
  AddBootOptions({"off", "Second", "Third"});
  EnterSetup();
  // In the advanced mode F8 does nothing; F7 has to switch to the easy mode first.
  Press(f8);
  EXPECT_EQ(gShownPage, gAdvancedFrame);

  Press(fake::ScanKey(SCAN_F7));
  Press(f8);
  EXPECT_THAT(Texts(), ElementsAre(u"Boot Menu", u"Second", u"Third", u"Cancel"));
  Press(fake::kEsc);
  EXPECT_EQ(gShownPage, gQvModePage);
  Press(f8);
  Press(fake::kEnter);
  EXPECT_THAT(started, ElementsAre("Second"));

  // Replaces the board's item control while setup is running. F8 heeds it at the next press and no
  // longer opens the list.
  machine.variables.SetValue(kBoardItemControlName, kBoardItemControlGuid, BOARD_ITEM_CONTROL{});
  Press(f8);
  EXPECT_EQ(gShownPage, gQvModePage);
}

TEST_F(FrontPage, F8SaysSoWhenThereIsNothingToBoot) {
  EnterSetup();
  Press(fake::ScanKey(SCAN_F7));
  Press(fake::ScanKey(SCAN_F8));
  EXPECT_TRUE(Shows(u"The system cannot find any bootable devices."));
}

TEST_F(FrontPage, F8ShowsAnEmptyListWhenEveryEntryIsDisabled) {
  AddBootOptions({"off"});
  EnterSetup();
  Press(fake::ScanKey(SCAN_F7));
  Press(fake::ScanKey(SCAN_F8));
  // Disabled entries still count as something to boot, so the list opens with nothing but Cancel
  // in place of the message that appears when there are no entries.
  EXPECT_THAT(Texts(), ElementsAre(u"Boot Menu", u"Cancel"));
  EXPECT_FALSE(Shows(u"The system cannot find any bootable devices."));
}

}  // namespace
