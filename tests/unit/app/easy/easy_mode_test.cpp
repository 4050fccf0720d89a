/*
 * Drives the simulated firmware setup through key presses, clicks and drags, and checks the easy
 * mode page by its visible text, its layout nodes and the setup and boot variables behind it. A
 * base fixture enters the page with F7 and saves with F10; derived fixtures add helpers for the
 * tuning presets, the boot order icons and the header. Whatever a test needs stored beforehand
 * must be written before setup is entered. Edits reach the cache first, and a test that checks
 * stored values saves and resets before reading them.
 */
#include "app/advanced/form_navigation.h"
#include "app/advanced/frame.h"
#include "app/dialogs/language_popup.h"
#include "app/easy/qv_mode_page.h"
#include "app/layout/layout_tree.h"
#include "app/layout/pages.h"
#include "engine/hii/languages.h"
#include "engine/settings/variable_cache.h"
#include "gui/compositor.h"
#include "gui/controls/line_chart.h"
#include "gui/controls/spinner.h"
#include "gui/root_widget.h"
#include "gui/tooltip.h"
#include "platform/base/strings.h"
#include "platform/uefi/board_stores.h"
#include "refboard/options.h"
#include "tests/support/board_test.h"
#include "tests/support/boot_test.h"

namespace {

using testing::ElementsAre;

const KEY_RECORD kF5 = fake::ScanKey(SCAN_F5);
const KEY_RECORD kF7 = fake::ScanKey(SCAN_F7);
const KEY_RECORD kF10 = fake::ScanKey(SCAN_F10);

// Clicks on the arrows go by screen position, not by text, so these points must follow the tuning
// box if the layout moves.
constexpr Point kLeftArrow = {791, 266};
constexpr Point kRightArrow = {952, 266};

struct EasyMode : BoardTest {
  void EnterEasyMode(std::string_view options = "") {
    FitHardware(options);
    EnterSetup();
    Press(kF7);
  }

  // Reads, changes and writes back the whole record, so fields that the callback leaves alone keep
  // their stored values. Call it before EnterSetup, as the RAID test does, so that setup starts
  // with the change.
  template <typename Change>
  void StoreSetupWith(Change change) {
    StartBoardOnce();
    BOARD_SETUP setup = StoredSetup();
    change(setup);
    StoreSetup(setup);
  }

  // Returns nodes in layout traversal order, which is what lets callers pick a row by index. The
  // pointers refer to nodes of the live page and are not owned by the caller.
  static std::vector<LayoutNode*> Nodes(WidgetType type) {
    std::vector<LayoutNode*> nodes;
    ForEachLayoutNode(*gQvModePage, [&](LayoutNode& node) {
      if (node.widget_type == type) nodes.push_back(&node);
    });
    return nodes;
  }

  // F10 only opens the confirmation; Enter accepts it and must end in a reset.
  void SaveAndReset() {
    Press(kF10);
    Press(fake::kEnter);
    EXPECT_EQ(outcome, fake::Outcome::Reset);
  }
};

TEST_F(EasyMode, ShowsTheBoardAndFollowsItsSensors) {
  // Temperatures are given in tenths of a degree, so 410 must appear as 41°C, while fan speeds are
  // plain RPM. The first three spinners follow 0A04, 0A06 and 0A08: 1480 turns with the fast
  // frames, 999 with the slow ones, and 0 shows the still picture 1837.
  EnterEasyMode("dimms=1,3 sensors=0A00:410,0A04:1480,0A06:999,0A08:0");
  for (const auto text : {u"BIOS Ver.", u"Koru Reference 8-Core Processor", u"16384 MB (DDR4", u"DIMM_B2: ",
                          u"SATA6G_8: ", u"M.2: ", u"41°C", u"1480 RPM"}) {
    EXPECT_TRUE(Shows(text)) << fake::Utf8(text);
  }
  const auto fan = [](size_t row) { return Nodes(WidgetType::Spinner).at(row)->As<CSpinner>(); };
  const auto picture = [&](size_t row) { return fan(row)->GetCurrentImage(); };
  EXPECT_TRUE(fan(0)->IsRunning() && fan(1)->IsRunning());
  EXPECT_LT(picture(0), 1845) << "the fast frames";
  EXPECT_GE(picture(1), 1845) << "the slow frames";
  EXPECT_EQ(picture(2), 1837);
  EXPECT_EQ(picture(5), 2585);
  EXPECT_FALSE(fan(2)->IsRunning() || fan(5)->IsRunning());
  Wait(1000);
  Screenshot("easy");

  // The readings change while the page stays open, so the new text must come from its own polling;
  // the wait gives it time for that.
  refboard::SetOptions("sensors=0A00:850,0A04:0,0A08:700");
  Wait(1800);
  EXPECT_TRUE(Shows(u"85°C") && Shows(u"700 RPM"));
  EXPECT_EQ(picture(0), 1837);
  EXPECT_TRUE(fan(2)->IsRunning());
  EXPECT_NE(picture(2), 1837);
  refboard::SetOptions("sensors=0A00:1500");
  Wait(1000);
  const auto samples = Nodes(WidgetType::LineChart)[0]->As<CLineChart>()->Samples();
  // The number of samples per reading depends on timing, so neighbouring repeats are collapsed
  // before comparing. The chart starts from 0, then holds 41 and 85; the last reading, 1500 or 150
  // degrees, is recorded as 125, the chart's upper limit.
  Words history(samples.begin(), samples.end());
  history.erase(std::unique(history.begin(), history.end()), history.end());
  EXPECT_THAT(history, ElementsAre(0, 41, 85, 125));

  // Leaving the page must stop the animation of a fan that was still turning.
  Press(kF7);
  Wait(1000);
  EXPECT_FALSE(fan(2)->IsRunning());
}

TEST_F(EasyMode, ABoardInRaidModeStartsHereWithoutThePortList) {
  FitHardware();
  // Both fields become 1. The test then calls EnterSetup alone, since the F7 in EnterEasyMode
  // would leave the page that setup already starts on.
  StoreSetupWith([](BOARD_SETUP& setup) { setup.StartInEasyMode = setup.SataRaidMode = 1; });
  EnterSetup();
  EXPECT_TRUE(Shows(u"SATA Information"));
  EXPECT_FALSE(Shows(u"SATA6G"));
  Click(u"Advanced Mode(F7)");
  EXPECT_EQ(gMainPage, gAdvancedFrame);
  EXPECT_TRUE(Shows(u"System Language"));
}

TEST_F(EasyMode, F7ReturnsToTheTabAndDoesNothingInADialog) {
  EnterSetup();
  SelectTab(u"Boot");
  Click(u"QvMode(F7)");
  // F5 opens a message box. The F7 that follows must leave it showing, and Esc then uncovers the
  // easy page, not the advanced one.
  Press(kF5);
  Press(kF7);
  EXPECT_EQ(gShownPage, gMessageBoxPage);
  Press(fake::kEsc);
  EXPECT_EQ(gShownPage, gQvModePage);
  Press(kF7);
  EXPECT_EQ(gShownPage, gAdvancedFrame);
  // This text belongs to the Boot tab, so seeing it proves that the earlier tab was kept.
  EXPECT_TRUE(Shows(u"Fast Boot"));
}

struct Tuning : EasyMode {
  // Returns the first preset name found on the page, or an empty string when none is shown.
  static std::u16string Mode() {
    for (const auto name : {u"Power Saving", u"Normal", u"KORU Optimal", u"Customized"}) {
      if (Shows(name)) return name;
    }
    return u"";
  }
  std::vector<std::u16string> ModesAfter(std::initializer_list<Point> clicks) {
    std::vector<std::u16string> modes;
    for (const Point arrow : clicks) {
      ClickAt(arrow);
      modes.push_back(Mode());
    }
    return modes;
  }
};

TEST_F(Tuning, TheArrowsGoRoundThePresetsAndASaveKeepsTheChoice) {
  EnterEasyMode();
  // Starting from Normal, the second right click wraps from KORU Optimal to Power Saving, and the
  // last left click wraps the other way. The walk ends on KORU Optimal, which is stored as 2.
  EXPECT_THAT(
      ModesAfter({kRightArrow, kRightArrow, kLeftArrow, kLeftArrow, kLeftArrow, kLeftArrow}),
      ElementsAre(u"KORU Optimal", u"Power Saving", u"KORU Optimal", u"Normal", u"Power Saving", u"KORU Optimal"));
  Wait(500);
  Screenshot("optimal");
  SaveAndReset();
  EXPECT_EQ(StoredSetup().TuningMode, 2);
}

TEST_F(Tuning, ARestrictedPlatformHasNoPowerSaving) {
  EnterEasyMode("platform=3");
  // With two presets left, either arrow simply swaps them.
  EXPECT_THAT(ModesAfter({kRightArrow, kRightArrow, kLeftArrow, kLeftArrow}),
              ElementsAre(u"KORU Optimal", u"Normal", u"KORU Optimal", u"Normal"));
}

TEST_F(Tuning, AChangeByHandShowsAsCustomizedUntilAnArrowOrTheDefaults) {
  EnterEasyMode();
  Press(kF7);
  Change(Control(u"Automatic Tuning"), 1);
  Press(kF7);
  EXPECT_EQ(Mode(), u"Customized");
  Wait(500);
  Screenshot("customized");
  // Customized is not a stop on the round: the right arrow goes from it to Power Saving, and the
  // advanced control read next must agree.
  EXPECT_THAT(ModesAfter({kRightArrow}), ElementsAre(u"Power Saving"));
  Press(kF7);
  EXPECT_EQ(Value(Control(u"Power Saving Mode")), 1);
  Press(kF7);
  Click(u"Default(F5)");
  Press(fake::kEnter);
  EXPECT_EQ(Mode(), u"Normal");
}

struct BootIcons : EasyMode {
  static constexpr uint16_t kHidden = 2;

  // Writes options 1 to 12, all active and number 2 also hidden, then enters the page. The
  // variables have to exist before setup starts, and each test body begins with easy mode already
  // showing.
  BootIcons() {
    Words order;
    for (uint16_t number = 1; number <= 12; ++number) {
      const uint32_t attributes = BOOT_OPTION::kActive | (number == kHidden ? BOOT_OPTION::kHidden : 0);
      const auto path = fake::DevicePath().PciRoot().Pci(number, 0);
      machine.variables.Set(kBootOptions.VariableName(number), kGlobalVariableGuid,
                            LoadOptionBytes(attributes, Name(number), path.bytes()));
      order.push_back(number);
    }
    machine.variables.Set(u"BootOrder", kGlobalVariableGuid, ElementBytes(order));
    EnterEasyMode();
  }

  static std::u16string Name(int number) { return u"Disk " + Widen(std::to_string(number)); }
  static std::vector<std::u16string> Icons() { return Texts(Nodes(WidgetType::ReorderList)[0]->view); }
  // Reads the order being edited in the cache, which can differ from the stored variable until a
  // save.
  static Words Cached() { return ToOrder(CacheCopyVariable(VARIABLE_ID_BOOT_ORDER)); }
  // Drops the icon 10 pixels above the other's centre so that it lands before it. The wait lets
  // the list settle, because a following drag looks up positions afresh. Both icons must be within
  // view.
  void DragAbove(int number, int other) {
    const Point target = CentreOf(Name(other));
    Drag(CentreOf(Name(number)), {target.x, target.y - 10});
    Wait(500);
  }
};

TEST_F(BootIcons, DraggingKeepsAHiddenOptionInItsSlot) {
  EXPECT_THAT(Icons(), ElementsAre(Name(1), Name(3), Name(4), Name(5), Name(6)));
  DragAbove(3, 1);
  DragAbove(5, 4);
  Screenshot("dragged");
  SaveAndReset();
  // The visible order goes from 1, 3, 4, 5, 6 to 3, 1, 4, 5, 6 and then 3, 1, 5, 4, 6. Hidden
  // option 2 keeps the second slot, giving 3, 2, 1, 5, 4, 6.
  EXPECT_THAT(kBootOptions.ReadStoredOrder(), ElementsAre(3, 2, 1, 5, 4, 6, 7, 8, 9, 10, 11, 12));
}

TEST_F(BootIcons, ADragIsCommittedOnceAndNotAgainAfterADiscard) {
  DragAbove(3, 1);
  // Leaving the page is what commits the drag to the cache. F2 with Enter then discards it, and
  // opening and cancelling the save dialog must not commit the old drag again.
  Press(kF7);
  EXPECT_EQ(Cached()[0], 3);
  Press(fake::ScanKey(SCAN_F2));
  Press(fake::kEnter);
  Press(kF10);
  Press(fake::kEsc);
  EXPECT_EQ(Cached()[0], 1);
  Press(kF7);
  EXPECT_EQ(Icons()[0], Name(1));
}

// An order that lost or gained an entry since the drag is not the one the icons were dragged in.
TEST_F(BootIcons, ADragIsDroppedWhenTheOrderChangedSizeMeanwhile) {
  DragAbove(3, 1);
  const Words shorter = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  CacheReplaceEntry(gCurrentCache[VARIABLE_ID_BOOT_ORDER], Buffer::CopyOf(ElementBytes(shorter)));
  Press(kF7);
  EXPECT_EQ(Cached(), shorter);
}

TEST_F(BootIcons, ADisabledOptionHasNoIconAndStaysDisabled) {
  Press(kF7);
  // Overwrites the first entry, option 1, with the marker while the page is not showing; the next
  // F7 brings the page back with the changed order. After the drag is committed the marker stands
  // at the end and hidden option 2 still leads.
  CacheWriteValue(VARIABLE_ID_BOOT_ORDER, 0, sizeof gBootOrderMarker, &gBootOrderMarker);
  Press(kF7);
  DragAbove(4, 3);
  Press(kF7);
  EXPECT_THAT(Cached(), ElementsAre(2, 4, 3, 5, 6, 7, 8, 9, 10, 11, 12, gBootOrderMarker));
}

TEST_F(BootIcons, SwitchAllTakesTheTuningBoxsPlaceAndGivesItBack) {
  const std::vector<std::u16string> before = Icons();
  Click(u"Switch all");
  // Two presses leave the page and return, so the expanded list of nine icons must survive the
  // round trip.
  Press(kF7, 2);
  Screenshot("expanded");
  EXPECT_EQ(Icons().size(), 9);
  EXPECT_FALSE(Shows(u"QV System Tuning"));
  Click(u"Switch all");
  EXPECT_EQ(Icons(), before);
  EXPECT_TRUE(Shows(u"QV System Tuning"));
}

TEST_F(BootIcons, TheKeysReachEveryControl) {
  // Records the focused text after each press, so a wrong stop anywhere on the way shows up, not
  // just a wrong end.
  const auto visit = [this](const KEY_RECORD& key, int times) {
    std::vector<std::u16string> visited;
    while (times-- > 0) {
      Press(key);
      visited.push_back(Focused());
    }
    return visited;
  };
  EXPECT_THAT(visit(fake::kRight, 2), ElementsAre(u"English", u"QV Tuning Wizard(F11)"));
  EXPECT_THAT(visit(fake::kTab, 6),
              ElementsAre(u"Ventix Control", u"Normal", u"Switch all", Name(1), u"Boot Menu(F8)", u"Default(F5)"));
  EXPECT_THAT(visit(fake::kRight, 3), ElementsAre(u"Save & Exit(F10)", u"Advanced Mode(F7)", u"Search on FAQ"));
  EXPECT_THAT(visit(fake::kUp, 2), ElementsAre(u"Boot Menu(F8)", Name(1)));
  // Eleven options are visible, 1 and 3 to 12, so ten steps from the first reach the last and
  // scroll the list along. The next Down leaves the list.
  Press(fake::kDown, 10);
  Wait(500);
  Screenshot("scrolled");
  EXPECT_EQ(Focused(), Name(12));
  EXPECT_THAT(visit(fake::kDown, 3), ElementsAre(u"Boot Menu(F8)", u"Search on FAQ", u"QV Tuning Wizard(F11)"));
}

TEST_F(BootIcons, TheScrollBarBringsTheLastOptionsWithinReach) {
  // Only five icons show at first, so the list must be scrolled before 11 and 12 can be located
  // and dragged.
  Drag({1012, 400}, {1012, 700});
  Wait(1000);
  DragAbove(12, 11);
  Press(kF7);
  EXPECT_THAT(Cached(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11));
}

struct Header : EasyMode {
  static const CView& Tooltip() { return *CCompositor::Instance().GetTooltipView(); }
  // A hidden tooltip reads as an empty string, whatever text it holds.
  static std::u16string TooltipText() {
    return Tooltip().IsVisible() ? CRootWidget::Instance().GetTooltip()->GetText() : u"";
  }
};

TEST_F(Header, ButtonsExplainThemselvesUnderThePointer) {
  EnterSetup();
  MoveTo(CentreOf(u"Hot Keys"));
  EXPECT_EQ(TooltipText(), u"Display the hot keys list.");
  Click(u"Hot Keys");
  EXPECT_TRUE(Shows(u"General Help"));
  Press(fake::kEnter);
  Press(kF7);
  MoveTo(CentreOf(u"English"));
  EXPECT_EQ(TooltipText(), u"Select your preferred language");
  MoveTo(CentreOf(u"Search on FAQ"));
  Screenshot("faq");
  EXPECT_EQ(TooltipText(), u"");
}

TEST_F(Header, TheLanguagePopupChoosesAtOnceAndADiscardTakesItBack) {
  machine.variables.SetText(u"PlatformLangCodes", "en-US;fr-FR;de-DE");
  EnterEasyMode();
  Click(u"English");
  Screenshot("languages");
  ASSERT_EQ(gShownPage, gLanguagePopupPage);
  EXPECT_EQ(TooltipText(), u"");
  // The image lies outside the popup. The click must only close the popup, leaving the tuning mode
  // at 1.
  ClickAt(CentreOf(*Nodes(WidgetType::AnimatedImage)[0]));
  EXPECT_EQ(gShownPage, gQvModePage) << "a click beside the popup closes it";
  EXPECT_EQ(gQvTuningMode, 1) << "and does nothing else";

  Press(fake::kEnter);
  Press(fake::kDown, 2);
  Press(fake::kEnter);
  EXPECT_EQ(GetDisplayLanguage(), "de-DE");
  // Reopened on de-DE, one Up reaches fr-FR; this works only if the popup starts on the current
  // language and not on the first entry.
  Press(fake::kEnter);
  Press(fake::kUp);
  Press(fake::kEnter);
  EXPECT_EQ(GetDisplayLanguage(), "fr-FR") << "the popup opens on the language in use";

  Press(kF7);
  Press(fake::ScanKey(SCAN_F2));
  Press(fake::kEnter);
  EXPECT_EQ(GetDisplayLanguage(), "en-US");
}

}  // namespace
