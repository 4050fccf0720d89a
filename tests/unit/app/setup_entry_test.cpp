// When setup cannot open, or runs out of memory while it is open: the console says why until a key, and the power-on
// path goes on to boot as it does after setup.
#include "app/layout/pages.h"
#include "engine/power_on/post_and_boot.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/graphics_output.h"
#include "tests/support/boot_test.h"
#include "tests/support/setup_test.h"

namespace {

using fake::Outcome;
using testing::Contains;
using testing::Not;

constexpr size_t kMebibyte = 1024 * 1024;

// A board with one disk whose loader halts and does not return. An outcome of Halted therefore
// means that the power-on path went past setup and reached the boot, while Waiting means that a
// screen still waits for a key.
struct SetupEntry : SetupTest {
  SetupEntry() {
    const fake::DevicePath disk_path = fake::DevicePath().PciRoot().Pci(9, 0);
    machine.AddDrive(disk_path).Write(
        u"\\os.efi", machine.images.Define("os", {.entry = [](auto, auto&) -> EFI_STATUS { HaltForever(); }}));
    machine.variables.Set(kBootOptions.VariableName(1), kGlobalVariableGuid,
                          LoadOptionBytes(BOOT_OPTION::kActive, u"os", disk_path.File(u"\\os.efi").bytes()));
    machine.variables.SetValue(u"BootOrder", kGlobalVariableGuid, uint16_t{1});
    machine.variables.SetValue(u"Timeout", kSetupVariableGuid, uint16_t{0});
    StartBoardOnce();
  }

  // Setup stands at a text box with this message, and Enter lets the boot go on.
  void ExpectReasonThenBoot(std::u16string_view reason) {
    EXPECT_EQ(outcome, Outcome::Waiting);
    EXPECT_TRUE(machine.console.Shows(reason)) << machine.console.Text();
    // Checked before the key, so that a box which does not hold up the boot is noticed.
    EXPECT_THAT(machine.images.started, Not(Contains("os")));
    Press(fake::kEnter);
    EXPECT_EQ(outcome, Outcome::Halted);
    EXPECT_THAT(machine.images.started, Contains("os"));
  }

  // The easy mode's next two large requests are refused: a surface gets one more try once the spare ones are freed.
  void RunOutOfMemory() {
    // The counter rises for requests of 64 KiB or more, as the && skips it for smaller ones. The
    // first two large requests fail and the third would pass. The lambda is mutable because it
    // keeps this count itself.
    machine.memory.fail_if = [refused = 0](size_t size) mutable { return size >= 64 * 1024 && refused++ < 2; };
    Press(fake::ScanKey(SCAN_F7));
    // Lifted at once, so that the boot which follows gets its memory.
    machine.memory.fail_if = nullptr;
    EXPECT_TRUE(machine.console.Shows(u"Setup ran out of memory and has closed.")) << machine.console.Text();
  }
};

// One protocol to take away and the beginning of the message expected for it; the name becomes the
// test's suffix.
struct Missing {
  const char* name;
  EFI_GUID protocol;
  const char16_t* reason;
};

class WithoutAProtocol : public SetupEntry, public testing::WithParamInterface<Missing> {};

TEST_P(WithoutAProtocol, DelSaysWhySetupCannotOpenAndBootsAfterAKey) {
  // Removed after the board has started and before power-on, so setup meets the gap when Del opens
  // it.
  machine.protocols.Remove(GetParam().protocol);
  PowerOnWith(fake::ScanKey(SCAN_DELETE));
  ExpectReasonThenBoot(GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(, WithoutAProtocol,
                         testing::Values(Missing{"graphics", EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid,
                                                 u"Setup cannot open: the firmware offers no"},
                                         Missing{"mouse", VENDOR_MOUSE_PROTOCOL::kGuid,
                                                 u"Setup cannot open: the board's mouse"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupEntry, TooLittleMemoryAtEntryKeepsSetupClosed) {
  // The level before power-on: an entry that is refused must give back whatever it had already
  // taken.
  const size_t pages_before = machine.memory.LivePages();
  // Plenty for anything small, but no run of pages as large as a mebibyte.
  machine.memory.fail_if = [](size_t size) { return size >= kMebibyte; };
  PowerOnWith(fake::ScanKey(SCAN_DELETE));
  EXPECT_FALSE(gShownPage);
  EXPECT_EQ(machine.memory.LivePages(), pages_before);
  ExpectReasonThenBoot(u"Setup cannot open: there is not enough");
}

// Its reserve and what the advanced mode's first frame takes beside it.
constexpr size_t kMemoryToOpen = 44 * kMebibyte;

// How much memory is left free at entry, and whether setup should open with it.
struct FreeAtEntry {
  const char* name;
  size_t free;
  bool opens;
};

class WithFreeMemory : public SetupEntry, public testing::WithParamInterface<FreeAtEntry> {};

TEST_P(WithFreeMemory, SetupOpensOnlyWhenTheMemoryMapShowsWhatItNeeds) {
  const size_t pages_before = machine.memory.LivePages();
  // Takes effect when the memory map is next read, so it has to be set before power-on.
  machine.memory.LeaveFreeAtNextMap(GetParam().free);
  PowerOnWith(fake::ScanKey(SCAN_DELETE));
  if (!GetParam().opens) {
    EXPECT_FALSE(gShownPage);
    EXPECT_EQ(machine.memory.LivePages(), pages_before);
    return ExpectReasonThenBoot(u"Setup cannot open: there is not enough");
  }
  ASSERT_TRUE(gShownPage);
  EXPECT_EQ(outcome, Outcome::Waiting);
  // Exactly enough must carry setup through its first frame, not just past the check at entry.
  EXPECT_TRUE(Shows(u"Firmware Information"));
  EXPECT_FALSE(machine.console.Shows(u"Setup ran out of memory"));
}

// The two sides of the limit: 44 MiB are 11264 pages of 4 KiB, and with 11263 setup stays closed.
INSTANTIATE_TEST_SUITE_P(, WithFreeMemory,
                         testing::Values(FreeAtEntry{"a_page_short", kMemoryToOpen - EFI_PAGE_SIZE, false},
                                         FreeAtEntry{"just_enough", kMemoryToOpen, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupEntry, RunningOutOfMemoryClosesSetupAndGivesItAllBack) {
  const size_t pages_before = machine.memory.LivePages();
  PowerOnWith(fake::ScanKey(SCAN_DELETE));
  ASSERT_TRUE(gShownPage);
  const BOARD_SETUP stored = StoredSetup();
  // Leaves an unsaved change, which the forced close must drop.
  OpenPath({u"Boot", u"Fast Boot"});
  RunOutOfMemory();
  // Measured while the message still waits for its key: by then setup has already given back all
  // it took since before power-on.
  EXPECT_EQ(machine.memory.LivePages(), pages_before);
  // The changed switch was never saved.
  const BOARD_SETUP after = StoredSetup();
  EXPECT_EQ(memcmp(&stored, &after, sizeof stored), 0);
  ExpectReasonThenBoot(u"Setup ran out of memory");
}

// The change is dropped, and the machine resets as the change would have needed.
TEST_F(SetupEntry, RunningOutOfMemoryAfterAChangeThatNeedsAResetResetsAfterTheBox) {
  PowerOnWith(fake::ScanKey(SCAN_DELETE));
  ASSERT_TRUE(gShownPage);
  const BOARD_SETUP stored = StoredSetup();
  OpenPath({u"Advanced", u"CPU Configuration", u"No-execute Protection"});
  RunOutOfMemory();
  // The reset has to wait for the key, or the reason could not be read.
  EXPECT_EQ(outcome, Outcome::Waiting);
  Press(fake::kEnter);
  EXPECT_EQ(outcome, Outcome::Reset);
  EXPECT_THAT(machine.images.started, Not(Contains("os")));
  const BOARD_SETUP after = StoredSetup();
  EXPECT_EQ(memcmp(&stored, &after, sizeof stored), 0);
}

TEST_F(SetupEntry, WhatSetupBootsHasTheReserveUntilItReturns) {
  const fake::DevicePath disk_path = fake::DevicePath().PciRoot().Pci(9, 0);
  size_t pages_seen = 0;
  bool run_dry = false;
  // The tool notes how many pages are in use while it runs. It captures by reference, so setting
  // run_dry later changes what the same tool does at its second start. The refusal it sets then
  // stays in force after it returns, when setup wants its reserve back.
  machine.drives.front().Write(u"\\tool.efi", machine.images.Define("tool", {.entry = [&](auto, auto&) {
                                                                      pages_seen = machine.memory.LivePages();
                                                                      if (run_dry)
                                                                        machine.memory.fail_if = [](size_t size) {
                                                                          return size >= kMebibyte;
                                                                        };
                                                                      return EFI_SUCCESS;
                                                                    }}));
  machine.variables.Set(kBootOptions.VariableName(2), kGlobalVariableGuid,
                        LoadOptionBytes(BOOT_OPTION::kActive, u"tool", disk_path.File(u"\\tool.efi").bytes()));
  PowerOnWith(fake::ScanKey(SCAN_DELETE));
  ASSERT_TRUE(gShownPage);
  SelectTab(u"Boot");
  FocusRow(u"tool");
  const size_t pages_in_setup = machine.memory.LivePages();

  Press(fake::kEnter);
  // At least 16 MiB, which is 4096 pages, must be free for the tool that setup holds for itself
  // otherwise.
  EXPECT_LE(pages_seen + 16 * kMebibyte / EFI_PAGE_SIZE, pages_in_setup);
  // Once the tool has returned, setup holds just as much as before, so the reserve is taken again
  // in full.
  EXPECT_EQ(machine.memory.LivePages(), pages_in_setup);
  EXPECT_TRUE(gShownPage);

  // When the tool leaves too little behind, setup closes as when it runs out itself.
  run_dry = true;
  Press(fake::kEnter);
  // Lifted before the key, so that the loader on the disk can start.
  machine.memory.fail_if = nullptr;
  ExpectReasonThenBoot(u"Setup ran out of memory");
}

TEST_F(SetupEntry, ARefusalLargerThanTheReserveLeavesSetupOpen) {
  PowerOnWith(fake::ScanKey(SCAN_DELETE));
  ASSERT_TRUE(gShownPage);
  // Half a gibibyte is more than the reserve could make room for. The caller gets an empty buffer,
  // and setup must not take this for having run out.
  EXPECT_FALSE(Buffer::Allocate(512 * kMebibyte));
  // The key shows that the event loop still runs after the refusal.
  Press(fake::kDown);
  EXPECT_EQ(outcome, Outcome::Waiting);
  EXPECT_FALSE(machine.console.Shows(u"Setup ran out of memory"));
  EXPECT_TRUE(gShownPage);
}

}  // namespace
