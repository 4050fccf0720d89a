/*
 * Takes the tuning wizard from F11 to its final question and compares the cached setup, the stored
 * setup and the machine's outcome. Open leaves the wizard's first page on the screen, and
 * WalkToEstimate picks a scenario and a cooler and stops at the estimate. What follows differs by
 * test: a save with a reset, a retreat that changes nothing, or a Yes after which setup stays
 * open.
 */
#include "app/features.h"
#include "app/layout/pages.h"
#include "platform/uefi/tuning_service.h"
#include "refboard/parts.h"
#include "tests/support/board_test.h"

namespace {

struct TuningWizard : BoardTest {
  void Open(std::string_view options = "") {
    FitHardware(options);
    refboard::FitPart("tuning");
    EnterSetup();
    Press(fake::ScanKey(SCAN_F11));
  }

  void WalkToEstimate() {
    Click(u"Next");
    Click(u"Darivi/Media Editing");
    Screenshot("wizard_scenario");
    Click(u"Next");
    Click(u"Water cooler");
    Screenshot("wizard_cooler");
    Click(u"Next");
  }
};

TEST_F(TuningWizard, EstimatesWithoutChangingAnythingAndThenAppliesSavesAndResets) {
  Open();
  EXPECT_FALSE(Shows(u"Freq"));
  // Short enough to catch the spinner still turning; the second wait lets it finish, and only then
  // does the summary appear.
  Wait(500);
  Screenshot("wizard_spinner");
  Wait(2000);
  EXPECT_TRUE(Shows(u"CPU\n    Freq: 3600 MHz\n    Ratio: 36x\n    BCLK: 100.00 MHz\n    Temp: "));
  EXPECT_TRUE(Shows(u"DRAM\n    Freq: 2666 MHz\n"));
  Screenshot("wizard_summary");

  WalkToEstimate();
  Screenshot("wizard_estimate");
  EXPECT_TRUE(Shows(u"16% up") && Shows(u"50% up"));
  // The choices stay inside the wizard until the final Yes, so the estimate must not have touched
  // even the cache.
  EXPECT_EQ(CachedSetup().TuningScenario, 0);
  EXPECT_EQ(CachedSetup().TuningCooler, 0);

  Click(u"Next");
  Screenshot("wizard_question");
  Click(u"Yes");
  EXPECT_EQ(outcome, fake::Outcome::Reset);
  EXPECT_EQ(StoredSetup().TuningScenario, kScenarioMediaEditing);
  EXPECT_EQ(StoredSetup().TuningCooler, kCoolerWater);
  // Against the ratio of 36 in the summary, 42 is a rise of 16.7%, in line with the estimate's
  // "16% up".
  EXPECT_EQ(StoredSetup().CoreRatio, 42);
}

TEST_F(TuningWizard, LeavingAtAnyPageChangesNothingAndKeepsTheChoices) {
  Open();
  const NodePtr main_page = gMainPage;
  const BOARD_SETUP before = CachedSetup();
  WalkToEstimate();
  Click(u"Next");
  Click(u"No");
  // Leaves from each of the four pages, once by Cancel and once by Esc. Three plain clicks on Next
  // reach "16% up" again, which shows that the scenario and cooler chosen earlier are remembered.
  for (int page = 0; page < 4; ++page) {
    for (const bool by_key : {false, true}) {
      ASSERT_EQ(gShownPage, main_page);
      Press(fake::ScanKey(SCAN_F11));
      EXPECT_TRUE(Shows(u"Freq")) << "the spinner runs only once";
      for (int step = 0; step < page; ++step) Click(u"Next");
      EXPECT_EQ(Shows(u"16% up"), page == 3);
      by_key ? Press(fake::kEsc) : Click(u"Cancel");
    }
  }
  EXPECT_EQ(gShownPage, main_page);
  const BOARD_SETUP after = CachedSetup();
  EXPECT_TRUE(std::ranges::equal(BytesOf(before), BytesOf(after)));
}

TEST_F(TuningWizard, WorksByKeysAlone) {
  Open();
  Press(fake::kEnter);
  Press(fake::kRight, 2);
  Press(fake::kEnter);
  EXPECT_TRUE(Shows(u"Box cooler"));
  Press(fake::kTab);
  Press(fake::kEnter);
  Press(fake::kDown, 4);
  Press(fake::kEnter);
  // These figures differ from those of WalkToEstimate, so the keys have made choices of their own.
  EXPECT_TRUE(Shows(u"8% up") && Shows(u"24% up"));
  EXPECT_EQ(Focused(), u"Back");
}

TEST_F(TuningWizard, WithoutTheServiceTheChoicesOnlyReachTheCache) {
  Open("no-tuning");
  WalkToEstimate();
  EXPECT_TRUE(Shows(u" 28% up") && Shows(u"50% up"));
  Click(u"Next");
  Click(u"Yes");
  EXPECT_EQ(outcome, fake::Outcome::Waiting);
  EXPECT_EQ(CachedSetup().TuningCooler, kCoolerWater);
  EXPECT_EQ(StoredSetup().TuningCooler, 0);
}

TEST_F(TuningWizard, NeitherPaneEndsSetupWhenTheSaveIsRefused) {
  Open();
  Press(fake::kEsc);
  Change(Control(u"Launch CSM"), kCsmOn);
  OpenPath({u"Boot", u"Secure Boot", u"Secure Boot"});
  // Forgets the writes made so far, so that the check at the end sees just those of the two
  // refused saves.
  machine.variables.writes.clear();
  const auto confirm_in_vain = [this] {
    Click(u"Yes");
    EXPECT_TRUE(Shows(u"Secure Boot cannot be used"));
    Press(fake::kEnter);
    EXPECT_EQ(outcome, fake::Outcome::Waiting);
  };
  Press(fake::ScanKey(SCAN_F11));
  WalkToEstimate();
  Click(u"Next");
  confirm_in_vain();
  // The refused save must also take back the tuning that Yes put into the cache.
  EXPECT_EQ(CachedSetup().CoreRatio, 0);

  ResumeRaidWizard();
  Click(u"Yes");
  confirm_in_vain();
  EXPECT_THAT(machine.variables.writes, testing::IsEmpty());
}

}  // namespace
