/*
 * Exercises the favourites list through its editor, its tab and the stored MyFav variable. A list
 * starts from the variable or, failing that, from the defaults, is edited in memory, and is
 * written back by a save. The CheckFavDelAll flag tells a list that was emptied on purpose from
 * one that never existed, so that the defaults do not return uninvited. Tests that need a certain
 * list or flag store it before they open the editor.
 */
#include "app/favorites/favorites.h"

#include "app/advanced/form_navigation.h"
#include "app/advanced/page_records.h"
#include "app/favorites/favorites_editor.h"
#include "app/layout/pages.h"
#include "gui/compositor.h"
#include "platform/uefi/request_variables.h"
#include "tests/support/setup_test.h"

namespace {

using namespace favorites_style;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using Words = std::vector<uint16_t>;

constexpr KEY_RECORD kF3 = fake::ScanKey(SCAN_F3);
constexpr KEY_RECORD kF4 = fake::ScanKey(SCAN_F4);
constexpr KEY_RECORD kDelete = fake::ScanKey(SCAN_DELETE);
constexpr size_t kDefaultCount = 16;
// An entry takes three words, the first a control's tag and the last its page key. No control here
// answers to tag 900, so the entry is kept but not listed.
const Words kEntryOfAnotherFirmware = {900, 0, page_key::kBoot};

struct Favorites : SetupTest {
  static std::vector<std::u16string> Listed() { return Texts(FindEditorPart(kList)->view); }
  static std::vector<std::u16string> Tree() { return Texts(FindEditorPart(kTreeHolder)->view); }
  // The icon sits at a fixed x at the end of a row; a click on it removes that row.
  static Point TrailingIconOf(std::u16string_view row) { return {986, CentreOf(row).y}; }

  void StoreList(const Words& list) { machine.variables.Set(u"MyFav", kKoruVariableGuid, ElementBytes(list)); }
  Words StoredList() const { return machine.variables.Array<uint16_t>(u"MyFav", kKoruVariableGuid); }

  void OpenEditor() {
    EnterSetup();
    Press(kF3);
  }

  // Walks downwards only. The limit of 200 steps ends the loop when the prompt is not in the tree,
  // and the caller's next check then fails instead of the test hanging.
  void FocusInTree(std::u16string_view prompt) {
    for (int step = 0; step < 200 && Focused() != prompt; ++step) Press(fake::kDown);
  }

  // Esc has to come first, because F10 does nothing while the editor is open. Enter confirms the
  // save.
  void Save() {
    Press(fake::kEsc);
    Press(fake::ScanKey(SCAN_F10));
    Press(fake::kEnter);
  }
};

TEST_F(Favorites, ANewMachineGetsTheDefaultsOncePerBoot) {
  EnterSetup();
  LeaveSetup();
  OpenEditor();
  EXPECT_EQ(Listed().front(), u"Overclock Tuner");
  // Showing the defaults does not store them; only the save does. Entering setup twice must not
  // add them twice either, hence exactly 16 entries of 3 words, 48 in all.
  EXPECT_THAT(StoredList(), IsEmpty());
  Save();
  EXPECT_EQ(StoredList().size(), 3 * kDefaultCount);
}

TEST_F(Favorites, AddingAppendsOnceAndEntriesWithoutAControlSurvive) {
  StoreList(kEntryOfAnotherFirmware);
  OpenEditor();
  EXPECT_THAT(Listed(), IsEmpty());
  Click(u"Boot");
  FocusInTree(u"Fast Boot");
  Press(fake::kEnter);
  EXPECT_EQ(machine.variables.Value<uint8_t>(u"CheckFavDelAll", kKoruVariableGuid), 0);
  // 7 is a marker. Adding a row writes 0 to the flag, so a 7 that survives the second Enter shows
  // that adding the same row again changed nothing.
  kCheckFavDelAll.Write(7, kVariableStoredBoot);
  Press(fake::kEnter);
  EXPECT_EQ(kCheckFavDelAll.Read(), 7);
  EXPECT_THAT(Listed(), ElementsAre(u"Fast Boot"));

  Press(fake::kTab, 2);
  Press(kF4);
  EXPECT_EQ(gCurrentPageKey, page_key::kBoot);
  const uint16_t tag = Control(u"Fast Boot").ControlTag;
  Press(kF3);
  Save();
  // The entry without a control keeps its place in front, and the new one follows it.
  EXPECT_THAT(StoredList(), ElementsAre(900, 0, page_key::kBoot, tag, 0, page_key::kBoot));
}

TEST_F(Favorites, AListThatCannotBeReadForWantOfMemoryIsReadAgainAndNotSavedOver) {
  StoreList(kEntryOfAnotherFirmware);
  StartBoardOnce();
  // Fails only requests of exactly 6 bytes, the size of the stored list, so that the read of the
  // list fails and the rest of setup still gets its memory.
  machine.memory.fail_if = [](size_t size) { return size == sizeof(uint16_t) * kEntryOfAnotherFirmware.size(); };
  LoadFavorites();
  machine.memory.fail_if = nullptr;
  OpenEditor();
  Save();
  // Had the failed read counted as an empty or a new list, this save would have replaced the
  // entry.
  EXPECT_EQ(StoredList(), kEntryOfAnotherFirmware);
}

TEST_F(Favorites, RemovingARowMovesTheFocusUpOrElseDown) {
  OpenEditor();
  const auto before = Listed();
  // A click on a row only moves the focus to it; the list stays as it was.
  Click(before[2]);
  EXPECT_EQ(Listed(), before);
  Press(kDelete);
  EXPECT_EQ(Focused(), before[1]);
  // The first row has none above it, so the focus goes to the row that follows. With rows 0 and 2
  // gone, the second place now holds before[3].
  ClickAt(TrailingIconOf(before[0]));
  EXPECT_EQ(Focused(), before[1]);
  EXPECT_EQ(Listed().at(1), before[3]);

  // Two rows are gone already, so this removes exactly the rest. With no row left, the focus moves
  // on to a button.
  Press(kDelete, before.size() - 2);
  EXPECT_THAT(Listed(), IsEmpty());
  EXPECT_EQ(Focused(), u"Recover Default");
}

TEST_F(Favorites, DeleteAllLeavesNoVariableAndKeepsTheDefaultsOut) {
  OpenEditor();
  // Stores the list first, so that the final check sees a variable being deleted and not one that
  // never existed.
  SaveFavorites();
  Click(u"Delete All");
  EXPECT_EQ(kCheckFavDelAll.Read(), 1);
  Save();
  EXPECT_EQ(machine.variables.Find(u"MyFav", kKoruVariableGuid), nullptr);
}

TEST_F(Favorites, AnEmptiedListStaysEmptyUntilTheDefaultsAreRecovered) {
  kCheckFavDelAll.Write(1, kVariableStoredBoot);
  OpenEditor();
  EXPECT_THAT(Listed(), IsEmpty());
  Press(fake::kEnter);
  Click(u"Recover Default");
  // The second click must not add the defaults again, which the count of 48 words below confirms.
  Click(u"Recover Default");
  EXPECT_EQ(kCheckFavDelAll.Read(), 0);
  EXPECT_THAT(Listed(), Contains(u"Fast Boot"));
  Save();
  EXPECT_EQ(StoredList().size(), 3 * kDefaultCount);
}

TEST_F(Favorites, AFullListRefusesAndSaysSo) {
  StoreList(kEntryOfAnotherFirmware);
  OpenEditor();
  // AppendFavorite accepts the same control repeatedly, unlike Enter in the tree, so one control
  // is enough to fill the list. A hundred fit although the stored entry is already there.
  size_t room = 0;
  while (AppendFavorite(Control(u"Fast Boot"))) ++room;
  EXPECT_EQ(room, 100);
  const std::u16string focused = Focused();
  Press(fake::kEnter);
  EXPECT_TRUE(Shows(u"The list is full"));
  Press(fake::kEnter);
  EXPECT_EQ(gShownPage, gFavoritesPage);
  EXPECT_EQ(Focused(), focused);
}

TEST_F(Favorites, TheTreeUnfoldsByKeyByClickAndAllAtOnce) {
  OpenEditor();
  Click(u"Advanced");
  const auto folded = Tree();
  // Right unfolds CPU Configuration, so Down lands on its first child. The click at the left end
  // of the same row folds it again.
  Press(fake::kRight);
  Press(fake::kDown);
  EXPECT_EQ(Focused(), u"Virtualization");
  ClickAt({156, CentreOf(u"CPU Configuration").y});
  EXPECT_EQ(Tree(), folded);

  // Kept as a point because the same button serves both ways: its text changes from expand to
  // collapse.
  const Point expand_all = CentreOf(*FindEditorPart(kExpandAll));
  ClickAt(expand_all);
  EXPECT_TRUE(Shows(u"collapse all"));
  EXPECT_THAT(Tree(), Contains(u"SATA Mode"));
  const auto top = Tree();
  // Tree() reports only the rows in view, so a row that is scrolled out is missing from it.
  ClickAt(CentreOf(*FindEditorPart(kPageDown)));
  EXPECT_THAT(Tree(), Not(Contains(u"CPU Configuration")));
  ClickAt(CentreOf(*FindEditorPart(kPageUp)));
  EXPECT_EQ(Tree(), top);
  FocusInTree(u"Driver Health");
  EXPECT_THAT(Tree(), Contains(u"Driver Health"));

  ClickAt(expand_all);
  EXPECT_TRUE(Shows(u"expand all"));
  EXPECT_EQ(Tree(), folded);
}

TEST_F(Favorites, PagesThatLeadBackToThemselvesOrAreClosedDoNotUnfold) {
  EnterSetup();
  // Makes a sub-page of Advanced lead back to Advanced itself. Unfolding everything must stop
  // there, or it would never end; CPU Configuration appearing just once shows that it does.
  Control(u"Onboard Devices").TargetPageIndex = Page(page_key::kAdvanced).PageIndex;
  const uint16_t closed_page = Control(u"Virtualization").PageIndex;
  // With this form number the tree treats the page as closed and lists none of its rows.
  GetPageInfo(closed_page)->FormId = 10025;
  Press(kF3);
  Click(u"Advanced");
  ClickAt(CentreOf(*FindEditorPart(kExpandAll)));
  EXPECT_THAT(Tree(), Not(Contains(u"Virtualization")));
  EXPECT_THAT(Tree(), Contains(u"CPU Configuration").Times(1));
}

TEST_F(Favorites, F4OpensASubPageUnderItsOwnTab) {
  EnterSetup();
  SelectTab(u"My Favorites");
  Press(kF3);
  Click(u"NumLock at Start");
  Press(kF4);
  EXPECT_EQ(Focused(), u"NumLock at Start");
  EXPECT_TRUE(Shows(u"NumLock at Start"));
  // The tab follows the page that was opened, not My Favorites, from which the editor was reached,
  // so Esc then leads up to Boot.
  EXPECT_EQ(gLastSelectedTab->page_key, page_key::kBoot);
  Press(fake::kEsc);
  EXPECT_EQ(gCurrentPageKey, page_key::kBoot);
}

TEST_F(Favorites, TheTabEditsValuesLeadsBackFromSubPagesAndFollowsTheList) {
  EnterSetup();
  OpenPath({u"My Favorites", u"Fast Boot"});
  EXPECT_EQ(CachedSetup().FastBoot, 1);
  Activate(u"SATA Configuration");
  SelectTab(u"Main");
  SelectTab(u"My Favorites");
  // The tab remembers the sub-page that was open in it, and Esc still returns to the favourite
  // that led there, not to the Advanced tab.
  EXPECT_TRUE(Shows(u"My Favorites\\SATA Configuration"));
  Press(fake::kEsc);
  EXPECT_EQ(Focused(), u"SATA Configuration");
  EXPECT_EQ(gCurrentPageKey, page_key::kFavorites);

  Press(kF3);
  ClickAt(TrailingIconOf(u"Fast Boot"));
  Press(fake::kEsc);
  EXPECT_THAT(Prompts(), Not(Contains(u"Fast Boot")));
  Press(kF3);
  Click(u"Delete All");
  Click(u"Exit (ESC)");
  EXPECT_THAT(Prompts(), IsEmpty());
  // The favourites page has no rows left at this point, and changing to another tab must still
  // work.
  SelectTab(u"Main");
}

TEST_F(Favorites, TheButtonShowsATooltipAndOpensTheEditorWhereHotKeysRest) {
  EnterSetup();
  const CView& tooltip = *CCompositor::Instance().GetTooltipView();
  MoveTo(CentreOf(u"MyFavorite(F3)"));
  EXPECT_THAT(Texts(&tooltip), ElementsAre(u"Edit the My Favorite list"));
  Click(u"MyFavorite(F3)");
  EXPECT_FALSE(tooltip.IsVisible());
  Press(fake::ScanKey(SCAN_F10));
  EXPECT_EQ(gShownPage, gFavoritesPage);
}

}  // namespace
