#include "app/easy/qv_mode_page.h"

#include "app/advanced/faq_popup.h"
#include "app/advanced/form_navigation.h"
#include "app/advanced/frame_look.h"
#include "app/advanced/header_buttons.h"
#include "app/binding/refresh.h"
#include "app/dialogs/date_time_page.h"
#include "app/dialogs/message_box.h"
#include "app/easy/qv_look.h"
#include "app/easy/qv_sections.h"
#include "app/entry/page_model.h"
#include "app/features.h"
#include "app/front/front_page.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "app/layout/pages.h"
#include "resources/strings.h"

namespace {

using namespace frame_look;
using namespace theme;
using qv_look::kColumnWidth;

enum : StyleId {
  kPage = 45056,
  kBackground = 45057,
  kHeaderPanel = 45058,
  kFooterPanel = 45059,
  kLogo = 45060,
  kColumnPanel = 45061,
  kWordmark = 45062,
  kModeTitle = 45063,
  kHeader = 45064,
  kClockHolder = 45065,
  kClock = 45066,
  kVersionLine = 45067,
  kButtonRow = 45073,
  kLanguageButton = 45074,
  kWizardButton = 45077,
  kRightColumn = 45146,
  kBootMenuBox = 45173,
  kBootMenuRule = 45174,
  kBootMenuButton = 45175,
  kBottomBar = 45176,
  kBarSeparator = 45177,
  kDefaultButton = 45178,
  kSaveButton = 45179,
  kAdvancedButton = 45180,
  kFaqButton = 45181,
};

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::Page, kPage, LayoutItemKind::QvModePage),
    Image(kBackground, kPage),
    Image(kHeaderPanel, kPage),
    Image(kFooterPanel, kPage),
    Image(kColumnPanel, kPage),
    Image(kLogo, kPage),
    Image(kWordmark, kPage),
    Label(kModeTitle, kPage, Str::QvMode),
    Label(kVersionLine, kPage, Str::VersionLine),

    Panel(kHeader, kPage),
    Panel(kClockHolder, kHeader),
    Widget(WidgetType::Clock, kClock, kClockHolder).Kind(LayoutItemKind::Button).Handler(OpenDateTimePage),
    Widget(WidgetType::HorizontalList, kButtonRow, kHeader),
    TooltipButton(kLanguageButton, kButtonRow, Str::LanguageButton, OnLanguageButtonEvent),
    TooltipButton(kWizardButton, kButtonRow, Str::TuningWizardButton, ShowTuningWizardOrTooltip),

    Panel(kRightColumn, kPage),
    Panel(kBootMenuBox, kRightColumn),
    Image(kBootMenuRule, kBootMenuBox),
    Button(kBootMenuButton, kBootMenuBox, Str::QvBootMenu, ShowBootMenuPopup),

    Grid(kBottomBar, kPage),
    Button(kDefaultButton, kBottomBar, Str::QvDefault, OnOptimizedDefaultsHotKey),
    Image(kBarSeparator, kBottomBar),
    Button(kSaveButton, kBottomBar, Str::QvSaveAndExit, OnSaveHotKey),
    Image(kBarSeparator, kBottomBar),
    Button(kAdvancedButton, kBottomBar, Str::QvAdvancedMode, SwitchToAdvancedMode),
    Image(kBarSeparator, kBottomBar),
    TooltipButton(kFaqButton, kBottomBar, Str::SearchOnFaq, ShowFaqPopup),
};

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kPage, FullScreen(), Navigation(NavigationMode::LeaveWithTab)),
    Style(kBackground, FullScreen(), Background(kScreen)),
    Style(kHeaderPanel, HeaderPanel()),
    Style(kFooterPanel, FooterPanel()),
    Style(kColumnPanel, Box(727, 81, kColumnWidth, 607), Background(kPanel)),
    Style(kLogo, Logo()),
    Style(kWordmark, Wordmark()),
    Style(kModeTitle, ScreenTitle()),
    Style(kVersionLine, VersionLine()),

    Style(kHeader, Box(0, 0, kScreenWidth, 80), Navigation(NavigationMode::LeaveWithTab)),
    Style(kClockHolder, Box(22, 41, 170, 36)),
    Style(kClock, Clock()),
    Style(kButtonRow, Box(205, 49, 810, 24), ListLayout(0, 19), Set(Property::StopAtEnds, true)),
    Style(kLanguageButton, HeaderButton(picture::kLanguage)),
    Style(kWizardButton, HeaderButton(picture::kWizard)),

    Style(kRightColumn, Box(727, 78, kColumnWidth, 608), Navigation(NavigationMode::LeaveWithTab)),
    Style(kBootMenuBox, Box(0, 541, kColumnWidth, 66)),
    Style(kBootMenuRule, Box(16, 6, 265, 1), Background(kHairline)),
    Style(kBootMenuButton, Box(13, 18, 271, 40), FramedButton()),

    Style(kBottomBar, BottomBar()),
    Style(kBarSeparator, BarSeparator()),
    Style(kDefaultButton, BarButton()),
    Style(kSaveButton, BarButton()),
    Style(kAdvancedButton, BarButton()),
    Style(kFaqButton, BarButton(), Set(Property::ReportPointer, true)));
// clang-format on

// The order of the children is that of the focus.
void InsertBefore(StyleId sibling, std::initializer_list<LayoutNode*> sections) {
  LayoutNode* behind = FindLayoutNodeByStyleId(gQvModePage, sibling);
  for (LayoutNode* section : sections) InsertLayoutChild(*behind->parent, *section, behind);
}

void BuildQvModePage() {
  RebuildLayoutTree(gQvModePage, kTemplate, kStyles);
  if (gHideLogo) FreeLayoutTree(FindLayoutNodeByStyleId(gQvModePage, kLogo));
  InsertBefore(kRightColumn, {&BuildQvInformationPanel(), &BuildQvDevicesPanel(), &BuildQvFanPanel()});
  LayoutNode& tuning = BuildQvTuningBox();
  InsertBefore(kBootMenuBox, {&tuning, &BuildQvBootBox(tuning)});
}

void ReadTuning() {
  CheckOcmrManualChange();
  ReadQvTuningMode();
}

}  // namespace

void BuildQvModePages() {
  gPendingBootOrder.clear();
  ReadTuning();
  BuildQvModePage();
}

void ShowQvModePage() {
  if (!gQvModePage) return;
  ReadQvMonitor();
  RefreshLayoutValues(gQvModePage);
  InitFanTuning();
  RealizeLayoutWidgets(gQvModePage);
  ReloadQvModePage();
  ShowLayoutPage(gQvModePage);
  UpdateQvFanSpinners(true);
  gMainPage = gQvModePage;
  gMainPageFocus = &gQvModePage->item;
}

void ReloadQvModePage() {
  BuildQvBootIcons();
  ReadTuning();
  UpdateQvTuningSelector();
  UpdateQvFanGraph();
}

void SwitchToAdvancedMode() {
  UpdateQvFanSpinners(false);
  CommitPendingBootOrder();
  SetTuningMode(gQvTuningMode);
  gMainPage = gAdvancedFrame;
  gMainPageFocus = gLastSelectedTab ? gLastSelectedTab.get() : &gAdvancedFrame->item;
  ReturnToMainPage();
  // The Boot tab's rows are made from the order.
  RefreshCurrentFormPage();
  RefreshAndShow(gCurrentFormPage);
}
