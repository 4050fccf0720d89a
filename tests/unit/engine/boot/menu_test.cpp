// The boot popups, and the controls that boot.
#include "engine/boot/boot_menu.h"
#include "engine/boot/launch.h"
#include "engine/boot/special_controls.h"
#include "engine/engine_state.h"
#include "engine/forms/control_edit.h"
#include "engine/forms/ifr_access.h"
#include "engine/power_on/boot_flow.h"
#include "engine/settings/save.h"
#include "engine/timer_event.h"
#include "platform/base/protocol.h"
#include "platform/base/variable.h"
#include "tests/support/boot_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Four options whose list order (by number: off, second, third, first) differs from their boot
// order (first, second, third), so the started images show which of the two was followed. "off" is
// inactive and missing from the stored order. Start closes the key timer and builds the pages and
// the boot-now list before it enters the boot menu state; a test that needs more options adds them
// before calling it.
struct BootMenu : BootTest {
  BootMenu() {
    AddBootOption(1, "off", kInactive);
    AddBootOption(2, "second");
    AddBootOption(3, "third");
    AddBootOption(4, "first");
    StoreBootOrder({4, 2, 3});
  }

  void Start() {
    StartBoard();
    CloseTimerEvent(&gPostKeyTimer);
    BuildPages();
    RefreshBootNowList();
    gPostState = POST_STATE_BOOT_MENU;
  }

  // Finds a control of the board by its special data, so that tests do not depend on where it
  // stands. The kind is checked first because only special controls are sure to have set the
  // pointer that the predicate reads. The result is a copy of the CONTROL_INFO.
  static CONTROL_INFO SpecialControl(bool (*wanted)(const SPECIAL_GUID_INFO&)) {
    for (const auto& control : gControlData) {
      const SPECIAL_GUID_INFO* special = nullptr;
      if (GetControlConditionValue(*control, &special) != kNotSpecial && control->Type == ControlType::Ref &&
          wanted(*special)) {
        return *control;
      }
    }
    fake::Fault("the board has no such control");
  }

  fake::Keyboard& keys = machine.keyboard;
  fake::Console& console = machine.console;
};

TEST_F(BootMenu, TheChosenEntryBootsAndThenTheOtherEnabledOnes) {
  Start();
  // The popup leaves out "off" and lists second, third, first, so one step down is "third". The
  // others then follow in list order, not in boot order.
  keys.Then([this] { EXPECT_FALSE(console.Shows(u"off")); }).Press(fake::kDown).Press(fake::kEnter);
  BootPopupMenuHook();
  MarkBootMenuCalled();
  EXPECT_THAT(started, ElementsAre("third", "second", "first"));
  EXPECT_EQ(machine.protocols.TimesInstalled(kBootMenuLaunchMarker), 3u);
}

// A driver that watches for boot menu launches can tell which option is being booted.
TEST_F(BootMenu, ABootMenuLaunchIsAnnouncedWithItsOptionAlreadyCurrent) {
  Start();
  // Static because the callback is a plain function pointer and cannot capture. It notes
  // BootCurrent at the moment the marker is installed, so a launch that set the variable later
  // would leave an empty value here.
  static std::vector<std::optional<uint16_t>> current;
  WatchProtocol(kBootMenuLaunchMarker, [](EFI_EVENT, void*) {
    current.push_back(GetVariableAs<uint16_t>(u"BootCurrent", kGlobalVariableGuid));
  });
  // This index counts inactive options too: 0 is "off", 1 is "second" and 2 is "third", which is
  // option 3.
  LaunchBootMenuEntry(2);
  EXPECT_THAT(started, ElementsAre("third"));
  EXPECT_THAT(current, ElementsAre(3));
}

TEST_F(BootMenu, EscapeBootsInBootOrder) {
  Start();
  // An earlier request for setup would keep everything from booting, as the next test shows. After
  // Escape it must not.
  gEnterSetupRequested = true;
  keys.Press(fake::kEsc);
  BootPopupMenuHook();
  BootChosenThenOthers();
  EXPECT_THAT(started, ElementsAre("first", "second", "third"));
}

TEST_F(BootMenu, TheLastItemEntersSetupAndBootsNothing) {
  Start();
  // Three options are enabled, so three steps down lead past them to the setup item.
  keys.Press(fake::kDown, 3).Press(fake::kEnter);
  BootPopupMenuHook();
  BootChosenThenOthers();
  EXPECT_TRUE(gEnterSetupRequested);
  EXPECT_THAT(started, IsEmpty());
}

TEST_F(BootMenu, ThePlainMenuScrollsAndShortensOnlyItsOwnNames) {
  // Ten options against eight rows, 10 to 17: at first indexes 0 to 7 are visible, and "entry9" at
  // index 8 is not. Unlike the popup, this menu shows the inactive option.
  for (uint16_t number = 5; number < 10; ++number) AddBootOption(number, "entry" + std::to_string(number));
  AddBootOption(10, "a name of thirty characters...");
  Start();
  keys.Then([this] {
        EXPECT_EQ(console.AttributeOf(u"off"), EFI_WHITE);
        EXPECT_EQ(console.Find(u"\u25BC"), (fake::TextPosition{50, 17}));
        EXPECT_FALSE(console.Shows(u"\u25B2") || console.Shows(u"entry9"));
      })
      .Press(fake::kDown, 12)
      .Then([this] {
        // The name of 30 characters is cut to 25 and three dots. The option itself keeps its full
        // description, as checked at the end.
        EXPECT_EQ(console.Find(u"a name of thirty characte..."), (fake::TextPosition{20, 17}));
        EXPECT_EQ(console.Find(u"\u25B2"), (fake::TextPosition{50, 10}));
        EXPECT_FALSE(console.Shows(u"\u25BC") || console.Shows(u"second"));
      })
      .Press(fake::kUp)
      .Press(fake::kEnter);
  ShowTextBootMenu();
  EXPECT_EQ(gBootNowChoice, 8);
  EXPECT_EQ(FindBootOption(10)->Description, u"a name of thirty characters...");
}

TEST_F(BootMenu, ABootOverrideWaitsForPendingChangesAndForAFlowThatAllowsIt) {
  Start();
  CONTROL_INFO control = SpecialControl([](const auto& special) { return special.Kind == SpecialKind::BootOptions; });
  SetControlConditionValue(control, 2);

  // With unsaved changes the control asks first, and Escape at that question boots nothing. With
  // the changes gone, the blocked flow alone must be enough to stop the boot.
  gSettingsModified = true;
  keys.Then([this] { EXPECT_TRUE(console.Shows(u"Save & reset")); }).Press(fake::kEsc);
  EXPECT_TRUE(ProcessSpecialControl(&control));
  gSettingsModified = false;
  gBootFlowBlocked = true;
  ProcessSpecialControl(&control);
  EXPECT_THAT(started, IsEmpty());

  gBootFlowBlocked = false;
  ProcessSpecialControl(&control);
  EXPECT_THAT(started, ElementsAre("third"));
}

TEST_F(BootMenu, AFileControlWarnsWhenNoneOfItsPathsStarts) {
  Start();
  CONTROL_INFO control = SpecialControl([](const auto& special) { return (special.Flags & kSpecialBootPaths) != 0; });
  keys.Then([this] { EXPECT_TRUE(console.Shows(u"WARNING")); }).Press(fake::kEnter);
  EXPECT_FALSE(ProcessSpecialControl(&control));
  EXPECT_TRUE(keys.ScriptDone());

  disk.Write(u"\\b.efi", machine.images.Define("b"));
  // The bar separates the paths. The missing file and the empty piece are passed over, and the
  // search ends at the first path that starts, so "b" runs once although it is named twice.
  EXPECT_TRUE(BootSpecialFile({.Name = u"\\a.efi||\\b.efi|\\b.efi", .Flags = kSpecialBootFile | kSpecialBootPaths}));
  EXPECT_THAT(started, ElementsAre("b"));
}

}  // namespace
