#include "app/advanced/form_navigation.h"
#include "app/advanced/page_records.h"
#include "app/binding/refresh.h"
#include "app/entry/page_model.h"
#include "app/favorites/favorites.h"
#include "app/favorites/favorites_editor.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "app/layout/pages.h"
#include "app/layout/template.h"
#include "app/theme.h"
#include "gui/containers/page_container.h"
#include "resources/strings.h"

namespace {

using namespace favorites_style;
using namespace theme;

enum : PictureId {
  kExpandedPicture = 512,
  kCollapsedPicture = 513,
  kLeafPicture = 514,
  kBarsPicture = 515,
  kPageDownPicture = 528,
  kPageUpPicture = 531,
  kAddPicture = 540,
  kHoveredAddPicture = 541,
  kRemovePicture = 542,
  kHoveredRemovePicture = 543,
  kPanelsPicture = 1288,
};

// The setup hot keys rest while the editor is open.
void OnFavoritesPageKey() {}

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::Page, kPage, LayoutItemKind::FavoritesPage).Handler(OnFavoritesPageKey),
    Image(kBackground, kPage),
    Image(kPanels, kPage),
    Image(kBars, kPage),
    Image(kLogo, kPage),
    Image(kWordmark, kPage),
    Label(kTreeHeading, kPage, Str::TreeMapHeading),
    Label(kListHeading, kPage, Str::FavoritesHeading),

    Panel(kTabColumn, kPage),
    Widget(WidgetType::VerticalList, kTabList, kTabColumn),
    Panel(kTreeHolder, kPage),
    Panel(kTreeBar, kPage),
    Button(kPageUp, kTreeBar, 0, OnTreeMapPageUp),
    Button(kPageDown, kTreeBar, 0, OnTreeMapPageDown),
    Button(kExpandAll, kTreeBar, 0, OnExpandAllButton),
    Label(kExpandAllLabel, kTreeBar, Str::ExpandAll),

    Panel(kListFrame, kPage),
    Widget(WidgetType::VerticalList, kList, kListFrame),
    Panel(kListFoot, kPage),
    Panel(kButtonBar, kPage),
    Button(kRecover, kButtonBar, Str::RecoverDefaultFavorites, OnRecoverDefaultFavorites),
    Button(kDeleteAll, kButtonBar, Str::DeleteAllFavorites, DeleteAllFavorites),
    Button(kExit, kButtonBar, Str::FavoritesExit, ReturnToMainPage),
    Image(kHelpIcon, kPage),
    Label(kHelp, kPage, Str::FavoritesHelp),
};

// Tab and the arrows lead on from it to the next panel.
constexpr auto Pane(StyleId id, int32_t x, int32_t y, int32_t width, int32_t height) {
  return Style(id, Box(x, y, width, height), Set(Property::NavigationMode, NavigationMode::Leave));
}

constexpr auto ListRow(int32_t width, uint32_t colour) {
  return Size(width, 23) + Line(kMedium, colour) + Set(Property::TextPadding, 8) + Set(Property::FitSize, false) +
         ActiveTextColours() + Set(Property::HoverBackground, kBand) + Set(Property::FocusedBackground, kHairline) +
         Set(Property::HoverFocusedBackground, kHairline);
}

constexpr auto TreeItem(StyleId id, bool expandable) {
  return Style(id, Width(445), FitHeight(), Text(kMedium), Set(Property::TextVerticalAlignment, Align::Centre),
               Set(Property::Expandable, expandable), Set(Property::ExpandedIcon, kExpandedPicture),
               Set(Property::CollapsedIcon, kCollapsedPicture), Set(Property::LeafIcon, kLeafPicture),
               Set(Property::NodeTrailingIcon, kAddPicture), Set(Property::HoverNodeTrailingIcon, kHoveredAddPicture));
}

constexpr auto BarButton(StyleId id, int32_t x) { return Style(id, Box(x, 0, 126, 35), FramedButton()); }

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kPage, FullScreen(), Set(Property::NavigationMode, NavigationMode::RowWithTab)),
    Style(kBackground, FullScreen(), Background(kBlack)),
    Style(kPanels, Box(0, 54, kScreenWidth, 649), Picture(kPanelsPicture)),
    Style(kBars, FullScreen(), Picture(kBarsPicture)),
    Style(kLogo, Logo(), At(14, 13)),
    Style(kWordmark, Wordmark(), At(51, 16)),
    Style(kTreeHeading, Box(14, 82, 598, 26), Line(kTitle)),
    Style(kListHeading, Box(624, 82, 382, 26), Line(kTitle)),

    Pane(kTabColumn, 15, 108, 127, 550),
    Style(kTabList, Box(2, 2, 123, 546)),
    Style(kTab, ListRow(123, kSecondary)),
    Pane(kTreeHolder, 143, 108, 469, 516),
    Style(kTreePage, Box(5, 2, 459, 512)),
    TreeItem(kTreeBranch, true),
    TreeItem(kTreeLeaf, false),
    Pane(kTreeBar, 143, 626, 469, 31),
    Style(kPageUp, At(9, 3), PictureSize(24, 24), PictureButton(kPageUpPicture)),
    Style(kPageDown, At(48, 3), PictureSize(24, 24), PictureButton(kPageDownPicture)),
    Style(kExpandAll, At(90, 3), PictureSize(24, 24)),
    Style(kExpandAllLabel, Box(118, 3, 220, 24), Line(kSmall, kSecondary)),

    Pane(kListFrame, 624, 108, 382, 357),
    Style(kList, Box(5, 2, 372, 353)),
    Style(kRow, ListRow(362, kText), Set(Property::TrailingIcon, kRemovePicture),
          Set(Property::HoverTrailingIcon, kHoveredRemovePicture)),
    Pane(kListFoot, 624, 466, 382, 32),
    Pane(kButtonBar, 623, 624, 384, 34),
    BarButton(kRecover, 0), BarButton(kDeleteAll, 129), BarButton(kExit, 258),
    Style(kHelpIcon, At(623, 515), Icon(picture::kInformation, 26)),
    Style(kHelp, At(657, 516), Paragraph(349, kMedium, 0xFFB5B5B6)));
// clang-format on

// Conditions, the language and the forms themselves may have changed since the last visit.
void OpenFavoritesPage() {
  if (!gFavoritesPage) return;
  // Selecting the favourites tab on the way back brings it up to date.
  if (gFavoritesMode && gLastSelectedTab) gMainPageFocus = gLastSelectedTab;
  ResetTreeMap();
  RebuildFavoriteRows();
  RefreshLayoutValues(gFavoritesPage);
  ShowLayoutPage(gFavoritesPage);
  ShowTreeMapPage(page_key::kStart);
}

}  // namespace

LayoutNode* FindEditorPart(StyleId style) { return FindLayoutNodeByStyleId(gFavoritesPage, style); }

void ShowNewEditorNodes(LayoutNode& node) {
  ApplyStyleTable(&node, kStyles);
  RealizeLayoutWidgets(&node);
  ProcessLayoutUpdates(&node);
}

void BuildFavoritesPage() {
  LoadFavorites();
  gFavoritesChanged = true;
  RebuildLayoutTree(gFavoritesPage, kTemplate, kStyles);
  if (gHideLogo) FreeLayoutTree(FindEditorPart(kLogo));
  BuildTreeMapTabs();
}

void OnFavoritesHotKey() {
  if (gShownPage == gAdvancedFrame) OpenFavoritesPage();
}

void OnMyFavoriteButtonEvent(LayoutItem&, ItemEvent event) {
  if (!UpdateTooltip(event, Str::FavoritesTooltip)) OpenFavoritesPage();
}
