// The rows that stand for boot options and legacy devices.
#include <algorithm>
#include <iterator>

#include "platform/base/strings.h"
#include "tests/support/boot_test.h"
#include "tests/support/setup_test.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Three options on one disk, Alpha as Boot0001 to Gamma as Boot0003. The order 3, 1, 2 differs
// from the numbering, so a list sorted by number would be noticed. The "%s" in Beta's name must
// reach the screen as it is and not be taken for a format.
struct BootLists : SetupTest {
  BootLists() {
    fake::FileSystem& disk = machine.AddDrive(fake::DevicePath().PciRoot().Pci(9, 0));
    uint16_t number = 0;
    for (const std::string name : {"Alpha", "Beta 100%s", "Gamma"}) {
      const std::u16string variable = kBootOptions.VariableName(++number);
      // The file is named after the variable but the image after the option, so images.started
      // tells by name which option was booted.
      disk.Write(u"\\" + variable, machine.images.Define(name, {}));
      StoreOption(variable, Widen(name), disk.path.File(u"\\" + variable));
    }
    machine.variables.Set(u"BootOrder", kGlobalVariableGuid, ElementBytes(Words{3, 1, 2}));
  }

  // Leaves BootOrder alone; a test that adds an option must also list its number there.
  void StoreOption(const std::u16string& variable, std::u16string_view name, const fake::DevicePath& path) {
    machine.variables.Set(variable, kGlobalVariableGuid, LoadOptionBytes(BOOT_OPTION::kActive, name, path.bytes()));
  }
  // Slots count from 1. The focus moves to each slot in turn and ends on the last, so check
  // Focused before calling this.
  std::vector<std::u16string> Slots(int count) {
    std::vector<std::u16string> names;
    for (int slot = 1; slot <= count; ++slot) {
      const std::u16string prompt = u"Boot Option #" + Widen(std::to_string(slot));
      FocusRow(prompt);
      names.push_back(ShownValue(prompt));
    }
    return names;
  }
  // The first key brings up the question, the second confirms it. After the reset setup takes no
  // more keys, and only the stored variables can be checked.
  void SaveAndReset() {
    Press(fake::ScanKey(SCAN_F10));
    Press(fake::kEnter);
    ASSERT_EQ(outcome, fake::Outcome::Reset);
  }
  Words StoredOrder() const { return machine.variables.Array<uint16_t>(u"BootOrder"); }
};

TEST_F(BootLists, ChoosingReordersAndDisablingMovesToTheEnd) {
  EnterSetup();
  SelectTab(u"Boot");
  EXPECT_THAT(Slots(3), ElementsAre(u"Gamma", u"Alpha", u"Beta 100%s"));
  Screenshot("boot_order");
  Choose(u"Boot Option #1", u"Beta 100%s");
  EXPECT_EQ(Focused(), u"Boot Option #1");
  // Choosing swaps the two slots: Gamma goes to the third, where Beta was, and Alpha stays.
  EXPECT_THAT(Slots(3), ElementsAre(u"Beta 100%s", u"Alpha", u"Gamma"));
  Choose(u"Boot Option #2", u"Disabled");
  // Disabling Alpha in the second slot lets Gamma move up and leaves the last slot as Disabled.
  EXPECT_THAT(Slots(3), ElementsAre(u"Beta 100%s", u"Gamma", u"Disabled"));

  SaveAndReset();
  // The disabled option keeps its number in the order, at the end.
  EXPECT_THAT(StoredOrder(), ElementsAre(2, 3, 1));
  // A load option begins with its attributes in little-endian order, so the active bit is in the
  // first byte.
  EXPECT_EQ(machine.variables.Data(u"Boot0001", kGlobalVariableGuid)[0] & BOOT_OPTION::kActive, 0u);
}

TEST_F(BootLists, ADeletedOptionLosesItsRowsAtOnceAndItsVariableOnSaving) {
  EnterSetup();
  OpenPath({u"Boot", u"Delete an Option"});
  Choose(u"Delete Boot Option", u"Alpha");
  EXPECT_TRUE(Shows(u"Boot Option Deleted Successfully"));
  Press(fake::kEnter);
  EXPECT_EQ(Focused(), u"Delete Boot Option");
  // Leaves the page for deleting, since the slots are on the Boot page above it.
  Press(fake::kEsc);
  EXPECT_THAT(Slots(2), ElementsAre(u"Gamma", u"Beta 100%s"));
  // The third slot goes with the option, and so does the row named Alpha that boots it directly.
  EXPECT_THAT(Prompts(), testing::AllOf(Not(Contains(u"Boot Option #3")), Not(Contains(u"Alpha"))));

  SaveAndReset();
  EXPECT_THAT(StoredOrder(), ElementsAre(3, 2));
  // No data means that the variable itself is gone, not merely its number in the order.
  EXPECT_THAT(machine.variables.Data(u"Boot0001", kGlobalVariableGuid), IsEmpty());
}

// This setup hides no option: a hidden one has its slot in the order lists and can be deleted like any other.
TEST_F(BootLists, HiddenOptionsAreListedAndDeletedLikeOthers) {
  constexpr uint32_t kHiddenOption = BOOT_OPTION::kActive | BOOT_OPTION::kHidden;
  const fake::DevicePath path = machine.drives.front().path.File(u"\\Boot0001");
  // Replaces the constructor's Alpha with a hidden one at the same path; its place in BootOrder
  // stays.
  machine.variables.Set(u"Boot0001", kGlobalVariableGuid, LoadOptionBytes(kHiddenOption, u"Alpha", path.bytes()));
  for (const auto& [variable, name] : {std::pair{u"Driver0001", u"Filter"}, {u"Driver0002", u"Other"}}) {
    machine.variables.Set(variable, kGlobalVariableGuid, LoadOptionBytes(kHiddenOption, name, path.bytes()));
  }
  machine.variables.Set(u"DriverOrder", kGlobalVariableGuid, ElementBytes(Words{1, 2}));
  EnterSetup();
  SelectTab(u"Boot");
  EXPECT_THAT(Slots(3), ElementsAre(u"Gamma", u"Alpha", u"Beta 100%s"));
  // Filter, though hidden, takes the first slot, so Other must be in the second.
  FocusRow(u"Driver Option #2");
  EXPECT_EQ(ShownValue(u"Driver Option #2"), u"Other");

  OpenPath({u"Boot", u"Delete an Option"});
  Choose(u"Delete Driver Option", u"Filter");
  EXPECT_TRUE(Shows(u"Driver Deleted Successfully"));
  Press(fake::kEnter);
  Choose(u"Delete Boot Option", u"Alpha");
  EXPECT_TRUE(Shows(u"Boot Option Deleted Successfully"));
  Press(fake::kEnter);
  SaveAndReset();
  // The remaining driver keeps its number 2; deleting does not renumber.
  EXPECT_THAT(machine.variables.Array<uint16_t>(u"DriverOrder"), ElementsAre(2));
  EXPECT_THAT(StoredOrder(), ElementsAre(3, 2));
}

TEST_F(BootLists, AnOverrideBootsItsOwnOptionButNotOverUnsavedChanges) {
  EnterSetup();
  OpenPath({u"Boot", u"Alpha"});
  // Activating the row starts the image at once. Setup then goes on with the focus on the same
  // row.
  EXPECT_THAT(machine.images.started, ElementsAre("Alpha"));
  EXPECT_EQ(Focused(), u"Alpha");

  // The last step is a setting, not a page: activating it changes the value and leaves it unsaved.
  OpenPath({u"Advanced", u"SATA Configuration", u"NVMe RAID Mode"});
  OpenPath({u"Boot", u"Gamma"});
  EXPECT_TRUE(Shows(u"Save configuration and reset?"));
  // Gamma has not started, because the question comes first.
  EXPECT_THAT(machine.images.started, ElementsAre("Alpha"));
}

TEST_F(BootLists, ALegacyGroupHasAPageOfItsOwn) {
  const FakeLegacyBios bios(2);
  FakeLegacyBios::StoreOrder({{BBS_HARDDISK, {0, 1}}});
  // This option stands for the whole group of hard disks, whose members are kept in the separate
  // order stored above.
  StoreOption(u"Boot0004", u"Legacy", LegacyPath(BBS_HARDDISK));
  machine.variables.Set(u"BootOrder", kGlobalVariableGuid, ElementBytes(Words{3, 1, 2, 4}));
  EnterSetup();
  OpenPath({u"Boot", u"Hard Drive BBS Priorities"});
  EXPECT_THAT(Prompts(), ElementsAre(u"Boot Option #1", u"Boot Option #2"));
  FocusRow(u"Boot Option #1");
  // Moves the focused first entry, so devices 0, 1 are saved as 1, 0.
  Press(fake::Key(u'+'));

  SaveAndReset();
  EXPECT_EQ(FakeLegacyBios::StoredOrder(), FakeLegacyBios::OrderBytes({{BBS_HARDDISK, {1, 0}}}));
}

// Firmware that knows no USB class reports such a disk as a hard disk named for its bus.
TEST_F(BootLists, AHardDiskGroupNamedUsbIsTitledAsUsb) {
  const FakeLegacyBios bios(2);
  // Two groups of the same class with one device each. Their options share a path too, so just the
  // names tell them apart.
  FakeLegacyBios::StoreOrder({{BBS_HARDDISK, {0}}, {BBS_HARDDISK, {1}}});
  StoreOption(u"Boot0004", u"USB", LegacyPath(BBS_HARDDISK));
  StoreOption(u"Boot0005", u"USB Disk", LegacyPath(BBS_HARDDISK));
  machine.variables.Set(u"BootOrder", kGlobalVariableGuid, ElementBytes(Words{3, 1, 2, 4, 5}));
  EnterSetup();
  SelectTab(u"Boot");
  std::vector<std::u16string> titles;
  std::ranges::copy_if(Prompts(), std::back_inserter(titles),
                       [](const std::u16string& prompt) { return prompt.ends_with(u"BBS Priorities"); });
  // "USB" gets the USB title, while "USB Disk" remains a hard drive: a name that merely begins
  // with the bus is not enough.
  EXPECT_THAT(titles, ElementsAre(u"USB Device BBS Priorities", u"Hard Drive BBS Priorities"));
}

}  // namespace
