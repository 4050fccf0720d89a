#include "update/internet/method_panel.h"

#include "app/layout/layout_tree.h"
#include "app/layout/pages.h"
#include "resources/strings.h"
#include "update/flash/flash_page.h"
#include "update/internet/internet_update.h"
#include "update/internet/panels.h"

namespace {

using namespace panels;

enum : StyleId {
  kFrame = 0xAB825,
  kBackdrop,
  kBand,
  kPanel,
  kTitle,
  kPrompt,
  kRule,
  kStorage,
  kDivider,
  kInternet,
  kNext,
  kStorageMark,
  kInternetMark,
};

constexpr PictureId kStorageTile = 8610;
constexpr PictureId kInternetTile = 8611;

NodePtr gMethodPanel;

void OnUpdateViaStorage() {
  FreeLayoutTree(gMethodPanel);
  ShowFlashPageAtDrives();
}

void OnUpdateViaInternet() {
  FreeLayoutTree(gMethodPanel);
  StartInternetUpdate();
}

constexpr TileRow::Action kMethods[] = {OnUpdateViaStorage, OnUpdateViaInternet};
TileRow gMethods(kStorageMark, kMethods);

void OnUpdateMethodTile(LayoutItem& tile) { gMethods.Press(gMethodPanel, tile); }
void OnUpdateMethodNext() { gMethods.Act(); }

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::LinearPage, kFrame, LayoutItemKind::Dialog),
    Image(kBackdrop, kFrame),
    Image(kBand, kFrame),
    PanelRow(kPanel, kFrame),
    Label(kTitle, kPanel, Str::UpdateMethodTitle),
    Label(kPrompt, kPanel, Str::UpdateMethodPrompt),
    Image(kRule, kPanel),
    Button(kStorage, kPanel, Str::ViaStorage, OnUpdateMethodTile).Parameter(0),
    Image(kDivider, kPanel),
    Button(kInternet, kPanel, Str::ViaInternet, OnUpdateMethodTile).Parameter(1),
    Image(kStorageMark, kPanel),
    Image(kInternetMark, kPanel),
    Button(kNext, kPanel, Str::UpdateNext, OnUpdateMethodNext),
};

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kFrame, theme::FullScreen()),
    Style(kBackdrop, theme::Backdrop()),
    Style(kBand, theme::DialogBand(kHeight)),
    Style(kPanel, PanelBox()),
    Style(kTitle, Title()),
    Style(kPrompt, Prompt()),
    Style(kRule, Rule()),
    Style(kStorage, Tile(76, 150, kStorageTile)),
    Style(kStorageMark, Mark(76, 150)),
    Style(kDivider, Box(256, kTileTop + 12, 1, 60), Background(theme::kHairline)),
    Style(kInternet, Tile(286, 150, kInternetTile)),
    Style(kInternetMark, Mark(286, 150)),
    Style(kNext, RightButton()));
// clang-format on

}  // namespace

void ShowUpdateMethodPanel() {
  RebuildLayoutTree(gMethodPanel, kTemplate, kStyles);
  gMethods.Clear(gMethodPanel);
  ShowLayoutPage(gMethodPanel);
}
