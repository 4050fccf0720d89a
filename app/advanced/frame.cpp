#include "app/advanced/frame.h"

#include "app/advanced/faq_popup.h"
#include "app/advanced/form_navigation.h"
#include "app/advanced/frame_look.h"
#include "app/advanced/header_buttons.h"
#include "app/advanced/monitor_sidebar.h"
#include "app/advanced/page_records.h"
#include "app/advanced/question_rows.h"
#include "app/dialogs/date_time_page.h"
#include "app/entry/page_model.h"
#include "app/favorites/favorites.h"
#include "app/features.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "app/layout/pages.h"
#include "app/layout/template.h"
#include "app/save/save_page.h"
#include "app/theme.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_ui.h"
#include "resources/strings.h"

namespace {

using namespace frame_look;
using namespace frame_style;
using namespace theme;

constexpr PictureId kSelectedTabPicture = 8016;

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::Page, kFrame, LayoutItemKind::AdvancedFrame),
    Panel(kBackground, kFrame),
    Image(kHeaderPanel, kFrame),
    Image(kFooterPanel, kFrame),
    Image(kTabBand, kFrame),
    Image(kSidebarPanel, kFrame),
    Image(kLogo, kFrame),
    Image(kWordmark, kFrame),
    Label(kModeTitle, kFrame, Str::AdvancedMode),
    Label(kVersionLine, kFrame, Str::VersionLine),

    Widget(WidgetType::KoruSetupPage, kMainArea, kFrame).Kind(LayoutItemKind::Page).Reports(),
    Image(kHelpRule, kMainArea),
    Image(kHelpIcon, kMainArea),
    Label(kHelpLine, kMainArea),
    Widget(WidgetType::HorizontalList, kTabBar, kMainArea).Kind(LayoutItemKind::TabBar),
    Panel(kFormHost, kMainArea).Kind(LayoutItemKind::Page),

    Panel(kHeader, kFrame),
    Panel(kClockHolder, kHeader),
    Widget(WidgetType::Clock, kClock, kClockHolder).Kind(LayoutItemKind::Button).Handler(OpenDateTimePage),
    Widget(WidgetType::HorizontalList, kButtonRow, kHeader),
    TooltipButton(kLanguageButton, kButtonRow, Str::LanguageButton, OnLanguageButtonEvent),
    TooltipButton(kFavoritesButton, kButtonRow, Str::FavoritesButton, OnMyFavoriteButtonEvent),
    TooltipButton(kFanButton, kButtonRow, Str::FanControlButton, OpenFanTuningPage),
    TooltipButton(kWizardButton, kButtonRow, Str::TuningWizardButton, ShowTuningWizardOrTooltip),
    TooltipButton(kHotKeysButton, kButtonRow, Str::HotKeysButton, OnHotKeysButtonEvent),

    Grid(kBottomBar, kFrame),
    Button(kLastModifiedButton, kBottomBar, Str::LastModifiedButton, OpenLastModifiedPage),
    Image(kBarSeparator, kBottomBar),
    Button(kQvModeButton, kBottomBar, Str::QvModeButton, OnQvModeButton),
    Image(kBarSeparator, kBottomBar),
    TooltipButton(kFaqButton, kBottomBar, Str::SearchOnFaq, ShowFaqPopup),

    Panel(kSidebarHolder, kFrame).Kind(LayoutItemKind::Monitor).Reports(),
    Grid(kSidebar, kSidebarHolder),
    Grid(kSidebarTitleRow, kSidebar),
    Label(kSidebarTitle, kSidebarTitleRow, Str::HardwareMonitor),
};

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kFrame, FullScreen(), Navigation(NavigationMode::RowWithTab)),
    Style(kBackground, FullScreen(), Background(kScreen)),
    Style(kHeaderPanel, HeaderPanel()),
    Style(kFooterPanel, FooterPanel()),
    Style(kTabBand, Box(0, 81, 843, 29), Background(kBand)),
    Style(kSidebarPanel, Box(844, 81, 180, 607), Background(kPanel)),
    Style(kLogo, Logo()),
    Style(kWordmark, Wordmark()),
    Style(kModeTitle, ScreenTitle()),
    Style(kVersionLine, VersionLine()),

    Style(kMainArea, Box(0, 81, kScreenWidth, 607)),
    Style(kTabBar, Box(44, 0, 749, 29), ListLayout(9, 16), Set(Property::TracksFocusMark, true)),
    Style(kTab, Height(29), TextButton(kLarge), Set(Property::ActivateOnFocus, true), Set(Property::TextPadding, 11),
          Set(Property::FocusMarkedTextColour, kAccent), Set(Property::FocusedImage, kSelectedTabPicture),
          Set(Property::HoverFocusedImage, kSelectedTabPicture)),
    Style(kFormHost, Box(0, 30, 837, 466), Navigation(NavigationMode::Transparent), Set(Property::ClipChildren, true)),
    Style(kHelpRule, Hairline(44, 505, 780)),
    Style(kHelpIcon, At(16, 512), Icon(picture::kInformation, 26)),
    Style(kHelpLine, Box(50, 514, 777, 92), Text(kMedium, kSecondary), Set(Property::MarginY, 2)),

    Style(kHeader, Box(0, 40, kScreenWidth, 40), Navigation(NavigationMode::RowLeave)),
    Style(kClockHolder, Box(22, 1, 170, 36)),
    Style(kClock, Clock()),
    Style(kButtonRow, Box(205, 9, 810, 24), ListLayout(0, 19), Set(Property::StopAtEnds, true)),
    Style(kLanguageButton, HeaderButton(picture::kLanguage)),
    Style(kFavoritesButton, HeaderButton(picture::kFavorite)),
    Style(kFanButton, HeaderButton(picture::kFan)),
    Style(kWizardButton, HeaderButton(picture::kWizard)),
    Style(kHotKeysButton, HeaderButton(picture::kKeyboard)),

    Style(kBottomBar, BottomBar()),
    Style(kLastModifiedButton, BarButton()),
    Style(kQvModeButton, BarButton()),
    Style(kFaqButton, BarButton(), Set(Property::ReportPointer, true)),
    Style(kBarSeparator, BarSeparator()),

    Style(kSidebarHolder, Box(844, 80, 180, 608), Set(Property::TickPeriod, 1)),
    Style(kSidebar, Box(12, 0, 168, 608)),
    Style(kSidebarTitleRow, Size(168, 40)),
    Style(kSidebarTitle, Size(166, 40), Line(kLarge)));
// clang-format on

void BuildAdvancedFrame() {
  std::vector<LayoutTemplateEntry> rows(std::begin(kTemplate), std::end(kTemplate));
  if (gHideLogo) RemoveElementsById(rows, std::array<ElementId, 1>{kLogo});
  RebuildLayoutTree(gAdvancedFrame, rows, kStyles);
}

void BuildMenuTabs() {
  LayoutNode& bar = *FindLayoutNodeByStyleId(gAdvancedFrame, kTabBar);
  for (const auto& page : gPages) {
    if (!HasMenuTab(*page)) continue;
    const auto handler = GetMainPageKey(page.get()) == page_key::kFavorites ? OnFavoritesTab : SelectMenuTab;
    const auto row = Button(kTab, kTabBar, 0, handler).Kind(LayoutItemKind::PageTab).Parameter(page->PageIndex);
    LayoutItem& tab = AppendTemplateNode(bar, row).item;
    tab.page_index = page->PageIndex;
    tab.page_key = page->FormId;
  }
  ApplyStyleTable(&bar, kStyles);
}

void SetHelpLine(std::u16string_view text) {
  LayoutNode* line = FindLayoutNodeByStyleId(gAdvancedFrame, kHelpLine);
  SetNodeText(line, text);
  ProcessLayoutUpdates(line);
}

// A prompt that is a button lights up by itself.
void HighlightPrompt(const LayoutNode& row, bool on) {
  const LayoutNode* prompt = FindRowPart(row, LayoutItemKind::Prompt);
  if (!prompt || !prompt->widget || prompt->widget_type != WidgetType::TextItem) return;
  prompt->widget->Style().text.normal = on ? kAccent : kText;
  prompt->widget->UpdateStateColors();
}

}  // namespace

void BuildAdvancedMode() {
  using namespace page_key;
  ResetFormNavigation();
  BuildAdvancedFrame();
  BuildMenuTabs();
  BuildFaqPopup();
  BuildMonitorSidebar();
  for (const uint16_t key : {kStart, kTuning, kAdvanced, kFavorites, kMonitor, kBoot, kTools, kExit}) {
    if (const PAGE_INFO* page = FindPageRecordByKey(key)) BuildFormPages(page->PageIndex, page->PageIndex + 1);
  }
}

void ShowQuestionHelp(LayoutItem& row, ItemEvent, const ItemArgument& argument) {
  const bool leaving = argument.number == kRowFocusLeft;
  HighlightPrompt(*row.node, !leaving);
  if (leaving || !row.control) return ClearQuestionHelp();
  const CONTROL_INFO& control = *row.control;
  SetHelpLine(row.data.literal ? *row.data.literal : control.Help ? HiiText(control.Handle, control.Help) : u"");
  if (FindLayoutNodeByItem(&row, gCurrentFormPage)) gCurrentFormPage->item.remembered_row = GetRowKey(row);
}

void ClearQuestionHelp() {
  if (!ShowPcieSlotHint()) SetHelpLine(u"");
}

bool ShowPcieSlotHint() {
  if (gCurrentPageKey != page_key::kPcieSlots) return false;
  SetHelpLine(HiiText(Str::PcieSlotAdvice));
  return true;
}
