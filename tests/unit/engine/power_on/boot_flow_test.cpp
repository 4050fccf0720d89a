/*
 * Runs ProcessPostAndBoot on a fake machine and judges it by what was started, in which order, and
 * how much fake time went by. A test stores variables and boot options, then Boot() starts the
 * board if that has not happened yet and runs the flow until it returns, halts or waits for a key.
 * After a key press Resume() carries the same run on. The setup program is replaced by a wrapper
 * that logs to the same list as the boot options, so one comparison covers both.
 */
#include "engine/power_on/boot_flow.h"

#include "engine/engine_state.h"
#include "engine/power_on/hot_keys.h"
#include "engine/power_on/post_and_boot.h"
#include "engine/power_on/service.h"
#include "engine/security/passwords.h"
#include "engine/settings/variable_cache.h"
#include "platform/base/guards.h"
#include "platform/hardware/hardware.h"
#include "platform/pictures/bmp.h"
#include "resources/strings.h"
#include "tests/support/boot_test.h"

namespace {

using fake::Outcome;
using testing::ElementsAre;
using testing::IsEmpty;

// Without one, setup stays open for good.
std::function<EFI_STATUS()> setup_program;

}  // namespace

// The linker's wrap option redirects calls of EnterSetupGui() to this symbol, which is __wrap_
// plus the mangled name. A change to that function's name or parameters changes the mangled part,
// and this definition has to follow.
extern "C" EFI_STATUS __wrap__Z13EnterSetupGuiv() {
  fake::Firmware().images.started.push_back(gPostState == POST_STATE_BOOT_MENU ? "menu" : "setup");
  if (!setup_program) HaltForever();
  return setup_program();
}

namespace {

struct BootFlow : BootTest {
  BootFlow() {
    machine.registers.Set(RegisterSpace::Port, 0x64, 1, 0);
    SetTimeout(0);
  }

  void AddSystem(uint16_t number, const std::string& name = "os") {
    // A started system keeps the machine, so the entry halts and Boot() ends with Halted. An entry
    // that returned would send the flow on to the next option.
    AddBootOption(number, name, kActive, {.entry = [](auto, auto&) -> EFI_STATUS { HaltForever(); }});
  }
  void SetTimeout(uint16_t seconds) { machine.variables.SetValue(u"Timeout", kSetupVariableGuid, seconds); }
  void SetFlow(uint32_t flow) { machine.variables.SetValue(u"BootFlow", kBootFlowGuid, flow, kVariableBoot); }

  Outcome Boot() {
    // A test that calls StartBoard() itself can change variables, memory or the access level
    // between the start and the boot; the flag keeps the board from being started twice.
    if (!gPostScreenStarted) StartBoard();
    return machine.Run([this] { result = ProcessPostAndBoot(); });
  }
  uint64_t Tenths() const { return machine.events.Now() / (kTimerSecond / 10); }

  // After the start, so that nobody is asked for them.
  void InstallPasswords(bool user, bool administrator) {
    StartBoard();
    PasswordVariable passwords;
    passwords.UserPassword[0] = user;
    passwords.AdministratorPassword[0] = administrator;
    CacheWriteValue(VARIABLE_ID_ZEPLVX_SETUP, 0, sizeof(passwords), &passwords);
  }

  EFI_STATUS result = EFI_SUCCESS;
};

TEST_F(BootFlow, WaitsThenTriesBootNextAndTheActiveOptionsInOrder) {
  SetTimeout(3);
  AddBootOption(1, "first");
  AddBootOption(2, "off", kInactive);
  AddSystem(3);
  AddBootOption(4, "next", kInactive);
  StoreBootOrder({1, 2, 3});
  machine.variables.SetValue(u"BootNext", kGlobalVariableGuid, uint16_t{4});

  EXPECT_EQ(Boot(), Outcome::Halted);
  // Option 4 comes first because BootNext names it, although it is inactive and not in the order.
  // Option 1 returns, 2 is skipped as inactive, and 3 halts the machine.
  EXPECT_THAT(started, ElementsAre("next", "first", "os"));
  EXPECT_EQ(Tenths(), 30u);
  EXPECT_FALSE(machine.variables.Find(u"BootNext"));

  const std::vector<EFI_GUID> expected = {kEventBeforeBootDecision, kEventPostWaitStart, kEventPostWaitEnd,
                                          kEventAfterFirstBootAttempt};
  std::vector<EFI_GUID> events = machine.protocols.history;
  // The history may hold other protocols too, so it is cut down to the four events of interest.
  // Their order still counts, and a second signal of one of them would fail the comparison.
  std::erase_if(events, [&](const EFI_GUID& event) { return !std::count(expected.begin(), expected.end(), event); });
  EXPECT_EQ(events, expected);
}

// An option numbered like BootNext's low byte stands by, so that a number cut to one byte boots the wrong one.
TEST_F(BootFlow, BootNextNamesItsOptionByBothBytesAndIsGoneBeforeThatStarts) {
  AddBootOption(0x0012, "low byte");
  AddBootOption(0x0112, "next", kActive, {.entry = [this](auto, auto&) {
                  EXPECT_FALSE(machine.variables.Find(u"BootNext"));
                  EXPECT_EQ(machine.variables.Value<uint16_t>(u"BootCurrent"), 0x0112);
                  return EFI_SUCCESS;
                }});
  AddSystem(1);
  StoreBootOrder({1});
  machine.variables.SetValue(u"BootNext", kGlobalVariableGuid, uint16_t{0x0112});

  EXPECT_EQ(Boot(), Outcome::Halted);
  EXPECT_THAT(started, ElementsAre("next", "os"));
}

// Pairs the stored number of seconds with the expected wait in tenths. A missing variable gives
// the default of 10 s, hence 100. 7000 s would be 70000 tenths, more than sixteen bits hold, and
// the wait ends at 65534, one below 0xFFFF.
struct Timeouts : BootFlow, testing::WithParamInterface<std::pair<std::optional<uint16_t>, uint64_t>> {};
INSTANTIATE_TEST_SUITE_P(, Timeouts,
                         testing::Values(std::pair(0, 0), std::pair(std::nullopt, 100), std::pair(7000, 65534)));

TEST_P(Timeouts, EndTheWait) {
  const auto [seconds, tenths] = GetParam();
  AddSystem(1);
  StartBoard();
  seconds ? SetTimeout(*seconds) : machine.variables.Set(u"Timeout", kSetupVariableGuid, {});
  // The long case advances a tenth of a second per poll and so needs about 65534 polls, which fits
  // into the patience of 100000. At a millisecond per poll it would need over six million.
  machine.events.poll_time = tenths > 1000 ? kTimerSecond / 10 : kTimerMillisecond;
  machine.keyboard.patience = 100000;
  EXPECT_EQ(Boot(), Outcome::Halted);
  EXPECT_NEAR(Tenths(), tenths, 3);
  EXPECT_EQ(machine.variables.Value<uint16_t>(u"Timeout", kSetupVariableGuid), seconds.value_or(10));
}

TEST_F(BootFlow, AFullStoreRefusesTheStartsWritesAndTheMachineBootsAnyway) {
  AddBootOption(1, "first");
  AddSystem(2);
  StoreBootOrder({1, 2});
  FitBoard();
  machine.variables.Set(u"Timeout", kSetupVariableGuid, {});
  // The room goes after the board is fitted and before the driver's entry point runs, so what is
  // refused are the writes of the start and the boot, not the test's own.
  machine.variables.LeaveRoom(0);
  ASSERT_EQ(RunDriverEntry(), EFI_SUCCESS);
  machine.keyboard.patience = 100000;
  EXPECT_EQ(machine.Run([this] { result = ProcessPostAndBoot(); }), Outcome::Halted);
  EXPECT_THAT(started, ElementsAre("first", "os"));
  // The default wait did not fit, so it is waited out without being stored.
  EXPECT_EQ(Tenths(), 100u);
  EXPECT_FALSE(machine.variables.Find(u"Timeout", kSetupVariableGuid));
}

TEST_F(BootFlow, ATimeoutThatCannotBeReadForWantOfMemoryIsWaitedOutButKept) {
  SetTimeout(3);
  AddSystem(1);
  AddSystem(2);
  // Two numbers make the order four bytes long, so that the failing two-byte allocations set up
  // below do not hit the reading of the order too.
  StoreBootOrder({1, 2});
  StartBoard();
  machine.memory.fail_if = [](size_t size) { return size == sizeof(uint16_t); };
  EXPECT_EQ(Boot(), Outcome::Halted);
  // The wait falls back to 10 s. Storing that default, as is done for a missing variable, would
  // replace the user's 3.
  EXPECT_EQ(Tenths(), 100u);
  EXPECT_EQ(machine.variables.Value<uint16_t>(u"Timeout", kSetupVariableGuid), 3);
}

TEST_F(BootFlow, TheSetupKeyEndsAnEndlessWaitAndBootingFollowsSetup) {
  SetTimeout(0xFFFF);
  AddSystem(1);
  setup_program = [] {
    EXPECT_EQ(ShowPostMessage(u"late"), EFI_UNSUPPORTED);
    return EFI_SUCCESS;
  };
  ASSERT_EQ(Boot(), Outcome::Waiting);
  machine.keyboard.Press(fake::ScanKey(SCAN_F2, EFI_LEFT_SHIFT_PRESSED));
  ASSERT_EQ(machine.Resume(), Outcome::Waiting);
  machine.keyboard.Press(fake::ScanKey(SCAN_F2));
  EXPECT_EQ(machine.Resume(), Outcome::Halted);
  EXPECT_THAT(started, ElementsAre("setup", "os"));
  EXPECT_EQ(machine.protocols.TimesInstalled(kEventSetupReturned), 1u);
}

struct PowerOnKeys : BootFlow, testing::WithParamInterface<std::pair<KEY_RECORD, std::string>> {};
INSTANTIATE_TEST_SUITE_P(, PowerOnKeys,
                         testing::Values(std::pair(fake::ScanKey(SCAN_DELETE), "setup"),
                                         std::pair(fake::ScanKey(SCAN_F2), "setup"), std::pair(fake::Key('.'), "setup"),
                                         std::pair(fake::ScanKey(SCAN_DELETE, EFI_LEFT_CONTROL_PRESSED), "os"),
                                         std::pair(fake::Key(','), "os"), std::pair(fake::ScanKey(SCAN_F3), "os")));

// The keypad's Del types "." while Num Lock is on.
TEST_P(PowerOnKeys, EnterSetupOnlyWithoutAModifier) {
  AddSystem(1);
  machine.keyboard.Queue(GetParam().first);
  Boot();
  EXPECT_THAT(started, ElementsAre(GetParam().second));
}

TEST_F(BootFlow, OnlyTheFirstKeyOfABurstCounts) {
  AddSystem(1);
  // Both keys are waiting when the flow looks. It takes x, which opens nothing, and the Delete
  // behind it is not acted on.
  machine.keyboard.Queue(fake::Key('x')).Queue(fake::ScanKey(SCAN_DELETE));
  Boot();
  EXPECT_THAT(started, ElementsAre("os"));
}

TEST_F(BootFlow, ABoardKeyRunsItsCallback) {
  // The callback is filled in for q as well, but it runs only when the handler returns true. A
  // single board entry for two keys shows that.
  gBoardKeyHandlers[0] = [](char16_t character, uint16_t, uint32_t, BootFlowCallback* callback) {
    *callback = [](BOOT_FLOW_ENTRY*) {
      fake::Firmware().images.started.push_back("board");
      return EFI_SUCCESS;
    };
    return character == 'r';
  };
  SetTimeout(5);
  AddSystem(1);
  machine.keyboard.Press(fake::Key('q')).Press(fake::Key('r'));
  Boot();
  EXPECT_THAT(started, ElementsAre("board", "os"));
}

TEST_F(BootFlow, SetupOpensWhenNothingBoots) {
  AddBootOption(1, "returns");
  EXPECT_EQ(Boot(), Outcome::Halted);
  EXPECT_THAT(started, ElementsAre("returns", "setup"));
  EXPECT_FALSE(machine.console.Shows(u"No option"));
}

struct PageFlows : BootFlow, testing::WithParamInterface<std::pair<uint32_t, uint16_t>> {};
INSTANTIATE_TEST_SUITE_P(, PageFlows,
                         testing::Values(std::pair(4, 1), std::pair(0xA001, 1), std::pair(0xA002, 1),
                                         std::pair(2, 0x40), std::pair(9, 0x79), std::pair(1, 0xF00C)));

TEST_P(PageFlows, OpenSetupAtTheirPageAndAllButOneThenBoot) {
  const auto [flow, page_class] = GetParam();
  SetTimeout(60);
  SetFlow(flow);
  AddSystem(1);
  // Returns the first time and clears itself, so a second opening halts in the wrapper and ends
  // the run. The setup-only flow shows this as setup twice; the others go on to the system after
  // one.
  setup_program = [] { return setup_program = nullptr, EFI_SUCCESS; };
  Boot();
  EXPECT_THAT(started, ElementsAre("setup", flow == BOOT_FLOW_SETUP_ONLY ? "setup" : "os"));
  EXPECT_EQ(GetPageIdInfo(*GetPageInfo(gBootFlowPage))->Class, page_class);
  EXPECT_LT(Tenths(), 10u);
}

TEST_F(BootFlow, TheOperatingSystemCanAskForSetup) {
  AddSystem(1);
  machine.variables.SetValue(u"OsIndications", kGlobalVariableGuid, uint64_t{0x11});
  Boot();
  EXPECT_THAT(started, ElementsAre("setup"));
  // Bit 0 is the request for the firmware's setup. It is cleared so that the next boot is a normal
  // one, while bit 4 is kept: 0x11 becomes 0x10.
  EXPECT_EQ(machine.variables.Value<uint64_t>(u"OsIndications"), 0x10u);
}

TEST_F(BootFlow, ARequestThatCannotBeReadForWantOfMemoryIsNotWipedOut) {
  StartBoard();
  machine.variables.SetValue(u"OsIndications", kGlobalVariableGuid, uint64_t{0x11});
  machine.memory.fail_if = [](size_t size) { return size == sizeof(uint64_t); };
  // The eight-byte value cannot be read. Taking it for 0 and writing that back would lose the
  // request and bit 4 with it.
  EXPECT_EQ(SetOsIndicationsBootFlow(), EFI_OUT_OF_RESOURCES);
  machine.memory.fail_if = nullptr;
  EXPECT_EQ(machine.variables.Value<uint64_t>(u"OsIndications"), 0x11u);
}

TEST_F(BootFlow, TheTpmsFlowWinsAndReportsThatNothingBoots) {
  SetTimeout(60);
  SetFlow(BOOT_FLOW_ENTER_SETUP);
  machine.variables.SetValue(u"TPMBootFlow", kTpmBootFlowGuid, uint32_t{BOOT_FLOW_NO_WAIT});
  ASSERT_EQ(Boot(), Outcome::Waiting);
  EXPECT_TRUE(machine.console.Shows(u"No option to boot to."));
  EXPECT_THAT(started, IsEmpty());
  machine.keyboard.Press(fake::Key('x')).Press(fake::ScanKey(SCAN_DELETE));
  machine.Resume();
  EXPECT_THAT(started, ElementsAre("setup"));
}

struct DeadEnds : BootFlow, testing::WithParamInterface<std::pair<AccessLevel, uint32_t>> {};
INSTANTIATE_TEST_SUITE_P(, DeadEnds,
                         testing::Values(std::pair(AccessLevel::User, 0), std::pair(AccessLevel::User, 1),
                                         std::pair(AccessLevel::User, 4), std::pair(AccessLevel::Administrator, 0),
                                         std::pair(AccessLevel::Administrator, 1)));

TEST_P(DeadEnds, SayThatNothingBootsOnceForEachKey) {
  SetFlow(GetParam().second);
  StartBoard();
  gAccessLevel = GetParam().first;
  setup_program = [] { return EFI_UNSUPPORTED; };
  auto notices = [this] {
    return std::count_if(machine.console.writes.begin(), machine.console.writes.end(),
                         [](const auto& write) { return write.text.starts_with(u"No option"); });
  };
  ASSERT_EQ(Boot(), Outcome::Waiting);
  EXPECT_EQ(notices(), 1);
  machine.keyboard.Press(fake::Key('x'));
  ASSERT_EQ(machine.Resume(), Outcome::Waiting);
  EXPECT_EQ(notices(), 2);
  // For an administrator setup is started and fails with EFI_UNSUPPORTED; for a user it is not
  // even tried. Both end at the notice.
  EXPECT_EQ(started.empty(), gAccessLevel == AccessLevel::User);
}

// The fields are: user password set, administrator password set, access level, and what F8 leads
// to. With passwords in place the menu needs the administrator's level and an administrator
// password: the last case has the level but only a user password, and boots the system.
struct BootMenuKey : BootFlow, testing::WithParamInterface<std::tuple<bool, bool, AccessLevel, std::string>> {};
INSTANTIATE_TEST_SUITE_P(, BootMenuKey,
                         testing::Values(std::tuple(false, false, AccessLevel::None, "menu"),
                                         std::tuple(true, true, AccessLevel::Administrator, "menu"),
                                         std::tuple(true, true, AccessLevel::User, "os"),
                                         std::tuple(true, false, AccessLevel::Administrator, "os")));

TEST_P(BootMenuKey, ObeysThePasswords) {
  const auto [user, administrator, level, expected] = GetParam();
  AddSystem(1);
  InstallPasswords(user, administrator);
  gAccessLevel = level;
  machine.keyboard.Queue(fake::ScanKey(SCAN_F8));
  Boot();
  EXPECT_THAT(started, ElementsAre(expected));
}

TEST_F(BootFlow, ANestedCallOnlyRunsSetup) {
  setup_program = [] { return EFI_ABORTED; };
  AddBootOption(1, "shell", kActive, {.entry = [this](auto, auto&) -> EFI_STATUS {
                  result = gEngineService.ProcessPostAndBoot();
                  HaltForever();
                }});
  Boot();
  EXPECT_THAT(started, ElementsAre("shell", "setup"));
  // The entry halts, so the outer call does not get to assign result, and the value is the nested
  // call's. The outer call is also why the nesting count is 1 and not 0.
  EXPECT_EQ(result, EFI_ABORTED);
  EXPECT_EQ(gPostNesting, 1u);
}

TEST_F(BootFlow, ALegacyOptionWhoseFirstDeviceIsDisabledIsSkipped) {
  FakeLegacyBios bios(2);
  bios.table[0].DeviceHandle = nullptr;
  bios.StoreOrder({{BBS_HARDDISK, {0xFF00}}, {BBS_CDROM, {1}}});
  AddLegacyOption(1, BBS_HARDDISK);
  AddLegacyOption(2, BBS_CDROM);
  Boot();
  // One legacy boot took place, the CD-ROM's: device 1 has priority 0 and device 0 is left without
  // one.
  EXPECT_THAT(bios.boots, ElementsAre(Words{BBS_UNPRIORITIZED_ENTRY, 0}));
}

TEST_F(BootFlow, TheProvidersImageIsDrawnWhereItSays) {
  static Buffer file;
  static BOOT_FLOW_IMAGE_PROTOCOL provider{[] { return EFI_ABORTED; },
                                           [](size_t* x, size_t* y, const uint8_t** bmp) {
                                             *x = 30, *y = 40, *bmp = file.data();
                                             return EFI_SUCCESS;
                                           }};
  BltImage image;
  image.Resize(1, 1);
  image.pixels()->Green = 0x77;
  file = EncodeBmp(image, BmpDepth::Bits24);
  machine.protocols.Install(&provider);
  SetFlow(BOOT_FLOW_SHOW_IMAGE);
  StartBoard();
  EXPECT_EQ(RunBootFlow(), EFI_ABORTED);
  EXPECT_EQ(machine.graphics.Pixel(30, 40), 0x7700u);
}

TEST_F(BootFlow, ARowsMessageShowsInATextBoxUntilItsTimeout) {
  StartBoard();
  // Taken before the message so that the timer behind its timeout shows up if it is left open.
  const size_t events = machine.events.OpenEvents();
  *FindBootFlowEntry(BOOT_FLOW_NORMAL) = {.Value = BOOT_FLOW_NORMAL, .Message = Str::EnterSetup, .MessageTimeout = 2};
  RunBootFlow();
  EXPECT_TRUE(machine.console.Shows(u"Enter Setup"));
  machine.events.Advance(2 * kTimerSecond);
  EXPECT_EQ(machine.events.OpenEvents(), events);
}

TEST_F(BootFlow, TheErrorReportCanSendTheUserToSetup) {
  constexpr EFI_GUID kCmosFlag = Guid("C89DC9C7-5105-472C-A743-B1621E142B41");
  // Collect reports an error and Show answers 1, which leads to setup even though the flow asks
  // for no wait and a bootable system is there.
  static POST_REPORT_PROTOCOL report{.Show = [](uint8_t* answer) { return *answer = 1, EFI_SUCCESS; },
                                     .Collect = [] { return report.HasErrors = 1, EFI_SUCCESS; }};
  static POST_REPORT_POLICY_PROTOCOL policy{[](POST_REPORT_PROTOCOL*) { return EFI_SUCCESS; }};
  machine.protocols.Install(&report);
  machine.protocols.Install(&policy);
  machine.variables.Set(u"CMOSfailflag", kCmosFlag, fake::Bytes{7, 1});
  SetFlow(BOOT_FLOW_NO_WAIT);
  AddSystem(1);
  Boot();
  EXPECT_THAT(started, ElementsAre("setup"));
  EXPECT_THAT(machine.variables.Data(u"CMOSfailflag", kCmosFlag), ElementsAre(7, 0));
}

struct BootOnce : BootFlow {
  BootOnce() {
    SetTimeout(60);
    SetFlow(BOOT_FLOW_BOOT_ONCE);
    AddSystem(1);
    AddSystem(2);
    StoreBootOrder({2, 1});
    machine.protocols.Install(&hand_off);
  }

  // A one-time boot comes back to the caller instead of opening setup or waiting. It also puts the
  // stored flow back to normal, so that the next start is an ordinary one, and leaves the nesting
  // count balanced.
  void ExpectReturn(EFI_STATUS status, std::vector<std::string> launches) {
    EXPECT_EQ(Boot(), Outcome::Returned);
    EXPECT_EQ(result, status);
    EXPECT_EQ(started, launches);
    EXPECT_EQ(ReadBootFlow(), BOOT_FLOW_NORMAL);
    EXPECT_EQ(gPostNesting, 0u);
  }

  BOOT_HAND_OFF_PROTOCOL hand_off{[] {
    fake::Machine& machine = fake::Firmware();
    machine.images.started.push_back("hand-off " + std::to_string(*machine.variables.Value<uint16_t>(u"BootCurrent")));
    return EFI_NO_MEDIA;
  }};
};

TEST_F(BootOnce, HandsTheFirstOptionOverAndReturns) {
  ExpectReturn(EFI_NO_MEDIA, {"hand-off 2"});
  EXPECT_EQ(gBootOptions.size(), 1u);
  EXPECT_THAT(StoredBootOrder(), ElementsAre(2, 1));
  EXPECT_LT(Tenths(), 5u);
}

TEST_F(BootOnce, DropsBootNextUnbooted) {
  machine.variables.SetValue(u"BootNext", kGlobalVariableGuid, uint16_t{1});
  ExpectReturn(EFI_SUCCESS, {});
  EXPECT_FALSE(machine.variables.Find(u"BootNext"));
}

TEST_F(BootOnce, GivesWayToAKeyThatTheControllerStillHolds) {
  // The lowest bit of the status on port 0x64 says that the controller holds a byte. The key
  // itself arrives half a second later; until then the status is the only sign of it.
  machine.registers.Set(RegisterSpace::Port, 0x64, 1, 0x15);
  const ScopedEvent arrival = ScopedEvent::Timer(TimerRelative, kTimerSecond / 2, [](EFI_EVENT, void*) {
    fake::Firmware().keyboard.Queue(fake::ScanKey(SCAN_DELETE));
  });
  ExpectReturn(EFI_UNSUPPORTED, {});
  EXPECT_EQ(machine.registers.Get(RegisterSpace::Port, 0x80, 1), 0x15u);
}

TEST_F(BootOnce, DoesNotBypassTheUserPassword) {
  InstallPasswords(true, false);
  gAccessLevel = AccessLevel::None;
  ExpectReturn(EFI_UNSUPPORTED, {});
}

TEST_F(BootOnce, WithoutAnOrderTriesTheRemovableFileAndTheFirmwaresOwn) {
  StoreBootOrder({});
  hand_off.Launch = [] { return EFI_NO_MEDIA; };
  Boot();
  EXPECT_EQ(machine.protocols.TimesInstalled(kEventBeforeFallbackBoot), 1u);
  // One attempt is expected for each drive and each volume, so the count is the sum of both.
  EXPECT_EQ(machine.protocols.TimesInstalled(kEventAfterBoot), machine.drives.size() + machine.volumes.size());
}

}  // namespace
