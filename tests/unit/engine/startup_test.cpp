/*
 * Runs the driver's start-up on a fake board and checks what it installs, which screen it opens
 * and what remains when it fails. StartBoard is used where the start should succeed,
 * RunDriverEntry where the returned status matters. A second group starts the driver with no
 * consoles and connects them one by one, because the power-on screen may start only when the
 * required ones are there. Variables, hooks and faults have to be set before the step that they
 * are meant to influence.
 */
#include "engine/startup.h"

#include <gmock/gmock.h>

#include "engine/engine_state.h"
#include "engine/hii/hii_strings.h"
#include "engine/hooks.h"
#include "engine/security/passwords.h"
#include "engine/settings/variable_cache.h"
#include "platform/base/protocol.h"
#include "platform/uefi/boot_logo.h"
#include "platform/uefi/engine_service.h"
#include "platform/uefi/mouse.h"
#include "platform/uefi/post_hot_key.h"
#include "resources/strings.h"
#include "tests/support/engine_test.h"

namespace {

using testing::HasSubstr;

struct Startup : EngineTest {
  // Installed before the driver runs, so that a successful start has something to replace and a
  // failed one something to leave alone.
  Startup() { machine.protocols.Install(&foreign_browser); }

  EFI_FORM_BROWSER2_PROTOCOL foreign_browser{};
};

TEST_F(Startup, InstallsItsProtocolsInPlaceOfTheOtherBrowser) {
  StartBoard();
  EXPECT_THAT(LocateHandles<EFI_FORM_BROWSER2_PROTOCOL>(), testing::ElementsAre(gEngineServiceHandle));
  EXPECT_TRUE(HandleProtocol<ENGINE_SERVICE_PROTOCOL>(gEngineServiceHandle));
  EXPECT_TRUE(HandleProtocol<BOOT_LOGO_TABLE_PROTOCOL>(gEngineServiceHandle));
  EXPECT_EQ(HiiText(Str::LanguageName), u"English");
}

TEST_F(Startup, EveryFailureIsLoggedAndLeavesNothingBehind) {
  // Takes the same snapshot of handles, open events, HII lists and live memory blocks before and
  // after the run. Anything that a failed start forgot to give back shows up as a difference.
  const auto expect_failure = [&](EFI_STATUS status, const char* complaint) {
    SCOPED_TRACE(complaint);
    const auto state = [&] {
      return std::tuple(LocateAllHandles(), machine.events.OpenEvents(), machine.hii.Lists(),
                        machine.memory.LiveBlocks());
    };
    const auto before = state();
    EXPECT_EQ(RunDriverEntry(), status);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>(), &foreign_browser);
    EXPECT_THAT(machine.status_codes.log, HasSubstr(complaint));
  };
  expect_failure(EFI_NOT_FOUND, "cannot load the setup data: EFI_NOT_FOUND");
  FitBoard();

  // The refusal is not lifted before the next case, nor is the event error after it. Each later
  // fault must therefore strike at an earlier step of the start to be the one that is reported.
  machine.protocols.refuse_if = [](const EFI_GUID& guid) { return guid == ENGINE_SERVICE_PROTOCOL::kGuid; };
  expect_failure(EFI_OUT_OF_RESOURCES, "cannot install the service protocol");
  machine.events.create_status = EFI_DEVICE_ERROR;
  expect_failure(EFI_DEVICE_ERROR, "cannot watch the consoles");
  machine.memory.fail_if = [](size_t) { return true; };
  EXPECT_EQ(RunDriverEntry(), EFI_OUT_OF_RESOURCES);
  // Left in place, this would make the last case fail for want of memory before the missing
  // protocol could be noticed.
  machine.memory.fail_if = nullptr;
  machine.protocols.Remove(EFI_HII_FONT_PROTOCOL::kGuid);
  expect_failure(EFI_NOT_FOUND, "cannot find the HII protocols");
}

TEST_F(Startup, QuietBootShowsTheLogo) {
  StartBoard();
  EXPECT_EQ(gPostState, POST_STATE_QUIET_BOOT);
  EXPECT_EQ(machine.console.screen_mode, EfiConsoleControlScreenGraphics);
}

TEST_F(Startup, WithoutQuietBootTheTextScreenOpens) {
  // It must be stored before StartBoard, and it is all that differs from the quiet boot test
  // above.
  machine.variables.SetValue(PasswordVariable::kName, PasswordVariable::kGuid, std::array<uint8_t, 81>{});
  StartBoard();
  EXPECT_EQ(gPostState, POST_STATE_TEXT_POST);
  EXPECT_EQ(machine.console.screen_mode, EfiConsoleControlScreenText);
}

TEST_F(Startup, AnotherDriverCanPollTheHotKeys) {
  StartBoard();
  const auto* keys = LocateProtocol<POST_HOT_KEY_PROTOCOL>();
  keys->StopPostKeyTimer();
  EXPECT_EQ(machine.events.ArmedTimers(), 0u);

  // Both outputs start out nonzero to prove that a poll clears them even when it finds no key.
  bool enter_setup = true;
  uint32_t boot_flow = 1;
  EXPECT_EQ(keys->PollPostKeyRequest(&enter_setup, &boot_flow), EFI_NOT_READY);
  EXPECT_FALSE(enter_setup || boot_flow);
  machine.keyboard.Queue(fake::ScanKey(SCAN_DELETE));
  EXPECT_EQ(keys->PollPostKeyRequest(&enter_setup, &boot_flow), EFI_SUCCESS);
  EXPECT_TRUE(enter_setup);
}

TEST_F(Startup, SetupCanRunAgainAfterTheExitCleanUp) {
  StartBoard();
  BuildPages();
  Change(Control(u"Fast Boot"), 1);
  EXPECT_EQ(EngineExitCleanup(EFI_ABORTED), EFI_ABORTED);
  EXPECT_TRUE(gCurrentCache.empty());
  EXPECT_EQ(machine.hii.Listeners(), 0u);
  // A second clean-up finds the cache already empty and the listeners gone, and must cope with
  // that.
  EngineExitCleanup(EFI_SUCCESS);

  BuildPages();
  // The change to 1 was never saved, so rebuilding from the store brings back 0.
  EXPECT_EQ(Value(Control(u"Fast Boot")), 0u);
}

// The consoles come after the driver, as they do on a board.
struct Consoles : EngineTest {
  Consoles() : EngineTest({.graphics = false, .console = false, .console_control = false, .keyboard = false}) {
    // Static, because HOOK_TABLE still points to the table after the constructor has returned.
    static constexpr HOOK_ENTRY kCounting[] = {{HOOK_POST_SCREEN_START, [](void*, uint64_t) { return ++starts; }}};
    HOOK_TABLE = kCounting;
    StartBoard();
  }

  void Connect(char console) {
    if (console == 'g') machine.graphics.Connect();
    if (console == 'o') machine.console.Connect();
    if (console == 'c') machine.console.ConnectControl();
    if (console == 'i') machine.keyboard.Connect();
    if (console == 'm') machine.protocols.Install(VENDOR_MOUSE_PROTOCOL::kGuid, this);
  }

  // A lambda without captures can count only in a static. No test sets it back, so the checks for
  // 0 rely on each test having a process of its own.
  static inline uint64_t starts = 0;
};

struct ConsoleOrder : Consoles, testing::WithParamInterface<std::string> {};

TEST_P(ConsoleOrder, ThePowerOnScreenStartsOnceWithTheLastConsole) {
  for (char console : GetParam()) {
    // Checked before the last console as well, so the start can only come from that final
    // connection.
    EXPECT_EQ(starts, 0u) << "before " << console;
    Connect(console);
  }
  EXPECT_EQ(gGraphicsOutput, machine.graphics.Protocol());
  EXPECT_NE(gST->ConsoleInHandle, gST->ConsoleOutHandle);
  // The screen is already running by now, and asking for it again must not raise the count to 2.
  StartPostScreen();
  EXPECT_EQ(starts, 1u);
}

// The last order leaves out the mouse and still expects a start, so the screen does not wait for
// one.
INSTANTIATE_TEST_SUITE_P(Consoles, ConsoleOrder, testing::Values("mgoic", "cimog", "gcomi", "icgo"));

TEST_F(Consoles, GraphicsWithoutADevicePathDoNotCount) {
  // Installed on a handle that carries nothing else, so there is no device path to find and the
  // driver must not adopt it.
  EFI_GRAPHICS_OUTPUT_PROTOCOL splitter{};
  machine.protocols.Install(&splitter);
  for (char console : {'o', 'i', 'c'}) Connect(console);
  EXPECT_EQ(starts, 0u);
  EXPECT_EQ(gGraphicsOutput, nullptr);
}

TEST_F(Consoles, TheBootFlowCanStartTheScreenWithoutConsoleControl) {
  for (char console : {'g', 'o', 'i'}) Connect(console);
  StartPostScreen();
  // The late arrival must not start the screen a second time.
  Connect('c');
  EXPECT_EQ(starts, 1u);
  EXPECT_NE(gPostKeyTimer, nullptr);
}

TEST_F(Consoles, AMissingInputHandleIsFilledInAndTheTableStaysValid) {
  Connect('o');
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL input{};
  // ConIn has to be set before the installation below, whose notification is the driver's chance
  // to fill in the handle.
  gST->ConIn = &input;
  machine.protocols.Install(&input);
  EXPECT_EQ(gST->ConsoleInHandle, gST->ConsoleOutHandle);
  // The table's checksum is defined with its own field as 0, so the field is emptied before the
  // sum is computed again.
  const uint32_t crc = std::exchange(gST->Hdr.CRC32, 0);
  EXPECT_EQ(crc, fake::Crc32(BytesOf(*gST)));
}

}  // namespace
