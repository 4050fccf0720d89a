// Where each setup hot key leads from each screen, and each setup command from its row.
#include "app/favorites/favorites.h"
#include "app/features.h"
#include "app/front/front_page.h"
#include "app/layout/pages.h"
#include "tests/support/setup_test.h"

namespace {

// Screens that a test can start from, each reached by HotKeys::Open through the same keys and
// clicks that a user would need.
enum class Screen { Advanced, Easy, Front, BootPriority, Fans, Favourites };

// Esc is left out, since these keys are meant to leave the other screens alone and Esc is the way
// out of a page.
constexpr uint16_t kModeKeys[] = {SCAN_F1, SCAN_F2, SCAN_F3, SCAN_F5, SCAN_F6, SCAN_F7, SCAN_F10, SCAN_F11};

// Base of the three suites below. Open brings up a starting screen, and ShownPage turns the
// current page into a short name that a table of cases can hold.
struct HotKeys : SetupTest {
  // Setup is expected to start in the advanced mode, so that screen needs no key. Call it once per
  // test, as it enters setup itself.
  void Open(Screen screen) {
    EnterSetup();
    switch (screen) {
      case Screen::Advanced:
        break;
      case Screen::Easy:
        Press(fake::ScanKey(SCAN_F7));
        break;
      case Screen::Front:
      case Screen::BootPriority:
        OpenPath({u"Exit", u"Go to the Start Screen"});
        Press(fake::kEnter);
        // The priority page is reached through the front page, which is why both screens share the
        // steps above.
        if (screen == Screen::BootPriority) Click(u"Boot Priority");
        break;
      case Screen::Fans:
        Press(fake::ScanKey(SCAN_F6));
        break;
      case Screen::Favourites:
        Press(fake::ScanKey(SCAN_F3));
        break;
    }
  }

  // Holds the addresses of the page pointers, so each call compares with the pages as they are
  // now.
  static std::string ShownPage() {
    const std::pair<const NodePtr*, const char*> pages[] = {
        {&gAdvancedFrame, "advanced"},    {&gQvModePage, "easy"}, {&gFrontPage, "front"},
        {&gBootPriorityPage, "priority"}, {&gFanPage, "fans"},    {&gFavoritesPage, "favourites"},
        {&gMessageBoxPage, "message"},
    };
    for (const auto& [page, name] : pages) {
      // A page that is not built yet is null. Without the first test it would match whenever no
      // page is shown.
      if (*page && gShownPage == *page) return name;
    }
    // Covers pages without a name in the table, such as those that F10 and F11 open. Only the
    // title tells them apart.
    return "other";
  }
};

// One key press on one screen: where it starts, the page expected afterwards, and the first text
// expected on it.
struct Case {
  Screen from;
  uint16_t key;
  const char* page;
  const char16_t* title;
};

// WithParamInterface adds the parameter to a fixture that is already a test class through
// SetupTest.
struct EachKey : HotKeys, testing::WithParamInterface<Case> {};

// The empty first argument leaves the test names without a prefix. F7 switches between the two
// modes in both directions. F1, F2 and F3 act only in the advanced mode; in the easy mode the same
// page and title remain, so those cases check that nothing opens.
INSTANTIATE_TEST_SUITE_P(, EachKey,
                         testing::Values(Case{Screen::Advanced, SCAN_F1, "message", u"General Help"},
                                         Case{Screen::Advanced, SCAN_F2, "message", u"Load Previous Values"},
                                         Case{Screen::Advanced, SCAN_F3, "favourites", u"Setup Tree Map"},
                                         Case{Screen::Advanced, SCAN_F5, "message", u"Load Optimized Defaults"},
                                         Case{Screen::Advanced, SCAN_F6, "fans", u"Ventix Control"},
                                         Case{Screen::Advanced, SCAN_F7, "easy", u"QV Mode"},
                                         Case{Screen::Advanced, SCAN_F10, "other", u"Save & reset"},
                                         Case{Screen::Advanced, SCAN_F11, "other", u"QV Tuning Wizard"},
                                         Case{Screen::Advanced, SCAN_ESC, "message", u"Exit Without Saving"},
                                         Case{Screen::Easy, SCAN_F1, "easy", u"QV Mode"},
                                         Case{Screen::Easy, SCAN_F2, "easy", u"QV Mode"},
                                         Case{Screen::Easy, SCAN_F3, "easy", u"QV Mode"},
                                         Case{Screen::Easy, SCAN_F5, "message", u"Load Optimized Defaults"},
                                         Case{Screen::Easy, SCAN_F6, "fans", u"Ventix Control"},
                                         Case{Screen::Easy, SCAN_F7, "advanced", u"Advanced Mode"},
                                         Case{Screen::Easy, SCAN_F10, "other", u"Save & reset"},
                                         Case{Screen::Easy, SCAN_F11, "other", u"QV Tuning Wizard"}));

TEST_P(EachKey, OpensWhatItStandsForOnTheTwoMainScreens) {
  Open(GetParam().from);
  Press(fake::ScanKey(GetParam().key));
  EXPECT_EQ(ShownPage(), GetParam().page);
  // Must stop the test here, because front() on an empty list is undefined.
  ASSERT_FALSE(Texts().empty());
  EXPECT_EQ(Texts().front(), GetParam().title);
}

// The screens on which the mode keys must do nothing.
struct OtherScreens : HotKeys, testing::WithParamInterface<Screen> {};

INSTANTIATE_TEST_SUITE_P(, OtherScreens,
                         testing::Values(Screen::Front, Screen::BootPriority, Screen::Fans, Screen::Favourites));

TEST_P(OtherScreens, KeepTheirPageWhateverModeKeyIsPressed) {
  Open(GetParam());
  const std::string page = ShownPage();
  // If Open ended on an unnamed page, every comparison below could pass as "other" without having
  // tested the intended screen.
  ASSERT_NE(page, "other");
  // The keys are pressed one after another without going back. One that does leave the page can
  // therefore make later ones fail too, and the first scan code reported is the one to look at.
  for (const uint16_t key : kModeKeys) {
    Press(fake::ScanKey(key));
    EXPECT_EQ(ShownPage(), page) << "scan code " << key;
  }
}

// The commands that the board's forms carry, each behind its own row.
struct Command {
  // Tab and row together form the path that OpenPath follows.
  const char16_t* tab;
  const char16_t* row;
  const char* page;
  // Needed beside the message, since Save Changes and Save as User Defaults both ask "Save
  // configuration?".
  const char16_t* title;
  // The question that a command asks or, for a tool, a text found on its page.
  const char16_t* message;
};

struct Commands : HotKeys, testing::WithParamInterface<Command> {};

INSTANTIATE_TEST_SUITE_P(
    , Commands,
    testing::Values(
        Command{u"Exit", u"Save Changes & Exit", "message", u"Save & Exit Setup", u"Save configuration and exit?"},
        Command{u"Exit", u"Discard Changes & Exit", "message", u"Exit Without Saving", u"Quit without saving?"},
        Command{u"Exit", u"Save Changes", "message", u"Save Setup Values", u"Save configuration?"},
        Command{u"Exit", u"Discard Changes", "message", u"Load Previous Values", u"Load Previous Values?"},
        Command{u"Exit", u"Load Optimized Defaults", "message", u"Load Optimized Defaults",
                u"Load Optimized Defaults?"},
        Command{u"Exit", u"Save as User Defaults", "message", u"Save Values as User Defaults", u"Save configuration?"},
        Command{u"Exit", u"Restore User Defaults", "message", u"Restore User Defaults", u"Restore User Defaults?"},
        Command{u"Exit", u"Save Changes & Reset", "other", u"Save & reset", u"Save configuration and reset?"},
        Command{u"Exit", u"Discard Changes & Reset", "message", u"Reset Without Saving", u"Reset without saving?"},
        Command{u"Tools", u"QV Flash 3 Utility", "other", u"QV Flash 3 Update",
                u"Please select the BIOS update method."},
        Command{u"Tools", u"SSD Secure Erase", "other", u"SSD Secure Erase", u"Total Capacity"}));

TEST_P(Commands, AskTheirOwnQuestionOrOpenTheirTool) {
  EnterSetup();
  // Opening the row already triggers its command, so no further key is pressed. The question is
  // left unanswered, and nothing is saved, loaded or reset.
  OpenPath({GetParam().tab, GetParam().row});
  EXPECT_EQ(ShownPage(), GetParam().page);
  // Looks for the title anywhere among the texts, whereas EachKey requires it to come first.
  EXPECT_THAT(Texts(), testing::Contains(GetParam().title));
  EXPECT_THAT(Texts(), testing::Contains(GetParam().message));
}

}  // namespace
