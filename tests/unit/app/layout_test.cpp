#include <gmock/gmock.h>

#include "app/advanced/monitor_sidebar.h"
#include "app/binding/refresh.h"
#include "app/binding/static_fields.h"
#include "app/dialogs/date_time_page.h"
#include "app/dialogs/message_box.h"
#include "app/entry/update_capsule.h"
#include "app/events/item_events.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "app/layout/pages.h"
#include "app/layout/template.h"
#include "app/theme.h"
#include "gui/controls/popup_choice.h"
#include "gui/on_screen_keyboard.h"
#include "gui/screen.h"
#include "platform/uefi/hob.h"
#include "refboard/keyboard/on_screen_keyboard.h"
#include "resources/strings.h"
#include "tests/support/setup_test.h"

namespace {

using testing::ElementsAre;

enum : StyleId { kRoot = 1, kFirst, kSecond, kList };

int32_t PropertyOf(const LayoutNode& node, Property id) {
  return std::ranges::find(node.properties, id, &PropertyRecord::Id)->Int();
}

TEST(Styles, AreScaledByAxisAndLeaveOtherNodesAlone) {
  gScreenFactorX = 1.875F;
  gScreenFactorY = 1.40625F;
  constexpr LayoutTemplateEntry kTemplate[] = {Panel(kRoot, 0), Image(kFirst, kRoot), Image(kSecond, kRoot)};
  constexpr auto kStyles = StyleTable(Style(kRoot, Width(1)), Style(kSecond, Width(1)),
                                      Style(kFirst, Box(-5, 0, 1, 768), Width(1024), Background(0xFF000001)));
  LayoutNode& root = BuildLayoutTree(kTemplate, kStyles);
  const LayoutNode& first = *root.first_child;
  EXPECT_EQ(PropertyOf(first, Property::Left), -9);
  EXPECT_EQ(PropertyOf(first, Property::Width), 1920);
  EXPECT_EQ(PropertyOf(first, Property::Height), 1080);
  EXPECT_EQ(PropertyOf(first, Property::Background), static_cast<int32_t>(0xFF000001));

  ApplyStyleTable(&root, Style(kSecond));
  EXPECT_THAT(root.last_child->properties, testing::IsEmpty());
  EXPECT_THAT(first.properties, testing::SizeIs(5));
  FreeAllLayoutTrees();
}

struct FixedScreens : SetupTest {
  static inline NodePtr page;
  static inline std::vector<int32_t> heard;

  static void Show() {
    static constexpr auto kButton = theme::FramedButton();
    static constexpr LayoutTemplateEntry kTemplate[] = {
        Root(WidgetType::LinearPage, kRoot, LayoutItemKind::Dialog),
        Button(kFirst, kRoot, Str::Ok, Show),
        Button(
            kSecond, kRoot, Str::Cancel, +[] { heard.push_back(100); })
            .Kind(LayoutItemKind::TooltipButton),
        List(kList, kRoot, OnList),
    };
    static constexpr auto kStyles =
        StyleTable(Style(kRoot, theme::FullScreen()), Style(kFirst, Box(10, 10, 100, 30), kButton),
                   Style(kSecond, Box(10, 50, 100, 30), kButton, Set(Property::ReportPointer, true)),
                   Style(kList, Box(200, 10, 300, 200), theme::List()));
    ShowLayoutPage(&RebuildLayoutTree(page, kTemplate, kStyles));
  }

  static void OnList(LayoutItem& list, int32_t row) {
    if (row != kListFill) return heard.push_back(row);
    list.data.rows.assign(300, u"Row");
    list.data.rows.back() = u"Last";
  }
};

TEST_F(FixedScreens, AHandlerMayRebuildItsOwnPageAndEscReturnsToTheRow) {
  EnterSetup();
  FocusRow(u"Security");
  Show();
  const ItemPtr old_button = &page->first_child->item;
  Press(fake::kEnter);
  EXPECT_EQ(old_button, nullptr);
  EXPECT_EQ(Focused(), u"Ok");
  Press(fake::kEsc);
  EXPECT_EQ(Focused(), u"Security");
}

TEST_F(FixedScreens, HoveringDoesNotActivateAndAListMayBeLong) {
  EnterSetup();
  Show();
  Settle();
  MoveTo(CentreOf(u"Cancel"));
  EXPECT_THAT(heard, ElementsAre());
  Click(u"Cancel");
  Press(fake::kTab);
  Press(fake::ScanKey(SCAN_END));
  Press(fake::kEnter);
  EXPECT_THAT(heard, ElementsAre(100, 299));
}

TEST_F(FixedScreens, ARefreshMarksOnlyTheValuesThatChanged) {
  EnterSetup();
  constexpr StyleId kThird = kList + 1;
  constexpr LayoutTemplateEntry kTemplate[] = {Root(WidgetType::LinearPage, kRoot, LayoutItemKind::Dialog),
                                               Label(kFirst, kRoot, Str::Ok), Label(kSecond, kRoot, Str::Cancel),
                                               Label(kThird, kRoot, Str::Yes)};
  constexpr auto kStyles = StyleTable(Style(kRoot, theme::FullScreen()), Style(kFirst, Box(10, 10, 300, 30)),
                                      Style(kSecond, Box(10, 50, 300, 30)), Style(kThird, Box(10, 90, 300, 30)));
  ShowLayoutPage(&RebuildLayoutTree(page, kTemplate, kStyles));
  Settle();
  LayoutNode& blank = *page->first_child;
  LayoutNode& changed = *blank.next;
  // A blank item stands for one that has no value to give just now.
  blank.item.kind = LayoutItemKind::Blank;
  changed.item.data.text = Str::Ok;
  RefreshLayoutValues(page);
  EXPECT_EQ(blank.pending, PendingUpdate::None);
  EXPECT_EQ(changed.pending, PendingUpdate::Value);
  EXPECT_EQ(page->last_child->pending, PendingUpdate::None);
  ProcessLayoutUpdates(page);
  Settle();
  EXPECT_THAT(Texts(page->view), ElementsAre(u"Ok", u"Ok", u"Yes"));
}

// A keyboard that the user put up makes way for a message box, and comes back with the page behind it; a page that
// leaves the keyboard its place, such as the save page, keeps it in front.
TEST_F(FixedScreens, AKeyboardPutUpMakesWayForAModalPageAndComesBack) {
  refboard::InstallOnScreenKeyboard();
  EnterSetup();
  ToggleOnScreenKeyboard();
  Settle();
  const std::function<void()> steps[] = {
      [] { AskToConfirm(u"Title", u"Text", MessageBoxAction::Answer); },
      [this] { Press(fake::kEsc); },
      [this] { Press(fake::ScanKey(SCAN_F10)); },
      [this] { Press(fake::kEsc); },
  };
  std::vector<bool> shown = {IsOnScreenKeyboardShown()};
  for (const auto& step : steps) {
    step();
    Settle();
    shown.push_back(IsOnScreenKeyboardShown());
  }
  EXPECT_THAT(shown, ElementsAre(true, false, true, true, true));
  EXPECT_TRUE(gOskToggledOn);
}

TEST(MonitorSidebar, ShowsTheGroupsThatHaveReadingsAndWidensTheLastOfAnOddNumber) {
  gScreenFactorX = gScreenFactorY = 1;
  constexpr int32_t kNarrow = 82;
  constexpr int32_t kWide = 168;
  const struct {
    SystemInfoCounts counts;
    std::vector<EFI_STRING_ID> titles;
    std::vector<int32_t> cells;
  } kCases[] = {
      {{.cpu_monitor_rows = 5, .memory_monitor_rows = 3, .voltage_monitor_rows = 3},
       {Str::SidebarCpu, Str::SidebarMemory, Str::SidebarVoltage},
       {kNarrow, kNarrow, kNarrow, kNarrow, kWide, kNarrow, kNarrow, kWide, kNarrow, kNarrow, kWide}},
      {{.cpu_monitor_rows = 4, .memory_monitor_rows = 0, .voltage_monitor_rows = 1},
       {Str::SidebarCpu, Str::SidebarVoltage},
       {kNarrow, kNarrow, kNarrow, kNarrow, kWide}},
  };
  for (const auto& [counts, titles, cells] : kCases) {
    LayoutNode& sidebar = NewLayoutNode(WidgetType::Grid, 0);
    FillMonitorSidebar(sidebar, counts);
    std::vector<EFI_STRING_ID> shown_titles;
    std::vector<int32_t> shown_cells;
    for (const LayoutNode& row : sidebar.Children()) {
      if (!row.first_child) continue;  // a rule or a gap
      if (row.first_child == row.last_child) {
        shown_titles.push_back(row.first_child->item.data.text);
      } else {
        shown_cells.push_back(PropertyOf(row, Property::Width));
        // The reading's name and value span their cell, the wide one too.
        for (const LayoutNode& part : row.Children()) EXPECT_EQ(PropertyOf(part, Property::Width), shown_cells.back());
      }
    }
    EXPECT_EQ(shown_titles, titles);
    EXPECT_EQ(shown_cells, cells);
  }
  FreeAllLayoutTrees();
}

TEST(DateFields, AlwaysLeaveAValidTime) {
  using enum LayoutItemKind;
  struct {
    LayoutItemKind field;
    uint16_t typed;
    uint16_t kept;
    uint8_t day;
  } const cases[] = {{Year, 2150, 2097, 28}, {Year, 1990, 1998, 28}, {Year, 2000, 2000, 29}, {Month, 0, 1, 29},
                     {Month, 13, 12, 29},    {Day, 30, 29, 29},      {Day, 0, 1, 1},         {Hour, 24, 0, 29},
                     {Minute, 60, 0, 29},    {Second, 59, 59, 29}};
  for (const auto& [field, typed, kept, day] : cases) {
    gEditedTime = {.Year = 2024, .Month = 2, .Day = 29, .Hour = 5, .Minute = 5};
    WriteEditedTimeField(field, typed);
    EXPECT_EQ(ReadEditedTimeField(field), kept) << typed;
    EXPECT_EQ(gEditedTime.Day, day) << typed;
  }
}

TEST(UpdateCapsule, IsFoundInsideItsWrapperBehindDamagedOnes) {
  fake::PowerOn();
  constexpr EFI_GUID kWrapper = Guid("94810AD6-139C-573F-BC6A-DEB756B0DBDE");
  constexpr EFI_GUID kFirmware = Guid("4A3CA68B-7723-48FB-803D-578CC1FEC44D");
  constexpr uint32_t kSize = sizeof(EFI_CAPSULE_HEADER);
  const uint8_t stub[4] = {};
  const EFI_CAPSULE_HEADER long_wrapper = {kWrapper, 4096};
  const EFI_CAPSULE_HEADER cut_off = {kFirmware, kSize, 0, 4096};
  const EFI_CAPSULE_HEADER wrapped[] = {{kWrapper, kSize}, {kFirmware, kSize, 0, kSize}};
  const auto hob = [](const auto& capsule) {
    return EFI_HOB_UEFI_CAPSULE{{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(EFI_HOB_UEFI_CAPSULE)},
                                reinterpret_cast<uintptr_t>(&capsule),
                                sizeof capsule};
  };
  struct {
    EFI_HOB_HANDOFF_INFO_TABLE handoff;
    EFI_HOB_UEFI_CAPSULE capsules[4];
    EFI_HOB_GENERIC_HEADER end;
  } list = {{{EFI_HOB_TYPE_HANDOFF, sizeof(EFI_HOB_HANDOFF_INFO_TABLE)}, 9, BOOT_ON_FLASH_UPDATE},
            {hob(stub), hob(long_wrapper), hob(cut_off), hob(wrapped)},
            {EFI_HOB_TYPE_END_OF_HOB_LIST}};

  EXPECT_FALSE(IsFlashBootMode());
  EXPECT_TRUE(FindFwUpdateCapsule().empty());
  gBS->InstallConfigurationTable(&kHobListGuid, &list);
  EXPECT_TRUE(IsFlashBootMode());
  EXPECT_EQ(FindFwUpdateCapsule().data(), BytesOf(wrapped[1]).data());
  EXPECT_EQ(FindFwUpdateCapsule().size(), kSize);
}

}  // namespace
