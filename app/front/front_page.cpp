#include "app/front/front_page.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "app/entry/boot_attempt.h"
#include "app/entry/page_model.h"
#include "app/front/front_look.h"
#include "app/layout/layout_tree.h"
#include "app/layout/pages.h"
#include "app/layout/template.h"
#include "engine/boot/boot_options.h"
#include "engine/boot/launch.h"
#include "platform/base/variable.h"
#include "resources/strings.h"

namespace {

using namespace theme;

constexpr char16_t kTileOrderName[] = u"FPLayoutOrder";
constexpr EFI_GUID kTileOrderGuid = Guid("4DB88A62-6721-47A0-9082-280B00323594");
constexpr EFI_GUID kShellFile = Guid("C57AD6B7-0515-40A8-9D21-551652854E37");

void OnSetupTile() { EnterSetupMainPages(); }
void OnExitTile() { EndMainLoop(); }

void OnShellTile() {
  {
    const BootAttempt attempt;
    if (EFI_ERROR(BootFvFileByGuid(kShellFile))) BootFileOnAnyFileSystem(u"shell.efi");
  }
  ReturnToMainPage();
}

enum : StyleId {
  kPage = 40,
  kBackground,
  kTileRow,
  kFooter,
  kHeadline,
  kSetupTile,
  kExitTile,
  kShellTile,
  kBootPriorityTile,
  kBootMenuTile,
};

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::Page, kPage, LayoutItemKind::FrontPage),
    Image(kBackground, kPage),
    Widget(WidgetType::ReorderList, kTileRow, kPage).Kind(LayoutItemKind::TileOrder).Value(ValueKind::U16).Reports(),
    Label(kFooter, kPage, Str::FrontPageHint).Kind(LayoutItemKind::Text),
    Label(kHeadline, kPage, Str::FrontPageTitle).Kind(LayoutItemKind::Text),
};

// FPLayoutOrder knows a tile by its number, which counts from here through kTiles.
constexpr uint16_t kFirstTile = 5;

constexpr LayoutTemplateEntry kTiles[] = {
    Button(kSetupTile, kTileRow, Str::SetupTile, OnSetupTile).Kind(LayoutItemKind::SetupTile),
    Button(kExitTile, kTileRow, Str::ExitTile, OnExitTile).Kind(LayoutItemKind::ExitTile),
    Button(kShellTile, kTileRow, Str::ShellTile, OnShellTile).Kind(LayoutItemKind::ShellTile),
    Button(kBootPriorityTile, kTileRow, Str::BootPriorityTile, OnBootPriorityTile)
        .Kind(LayoutItemKind::BootPriorityTile),
    Button(kBootMenuTile, kTileRow, Str::BootMenuTitle, OnBootMenuTile).Kind(LayoutItemKind::BootMenuTile),
};

struct TileFiles {
  EFI_GUID normal;
  EFI_GUID hovered;
  EFI_GUID focused;
};

constexpr TileFiles kTileFiles[] = {
    {Guid("5DA03A14-28E4-49CF-885B-AB589A477703"), Guid("772A1AAD-BA92-4045-8327-D921F421C47E"),
     Guid("48B11B5B-6A7E-418D-B485-5F3B8B56B631")},
    {Guid("00103A21-16AC-4509-AB00-2FF733258336"), Guid("A76585AA-5398-45C5-889F-D0403C6D22E1"),
     Guid("D421F340-251B-40FA-ADCA-625F6DD218FB")},
    {Guid("773E94C8-BF6D-4540-9ACC-BA0D0D337147"), Guid("773E94C8-BF6D-4540-9ACC-BA0D0D337148"),
     Guid("6DC3AE5F-8F3E-415B-AAFD-1703050DE83C")},
    {Guid("CD2231EE-5C07-4330-907D-05079B37881D"), Guid("746B962B-F24E-481E-A59F-2D1A9ABDDE1A"),
     Guid("53E1DEDC-F358-48B0-A02B-F524BA52D406")},
    {Guid("85F5CB65-B6F9-4A91-A5C7-CCBDB3462ED2"), Guid("1AC4A665-F4BF-4E79-B114-FDE287126EC7"),
     Guid("F5ECDB16-53C8-4365-AF79-83ACB7B68E4E")},
};

// The five tiles fill their row exactly. Their pictures leave the bottom free for the caption.
constexpr auto Tile(StyleId id) {
  const TileFiles& files = kTileFiles[id - kSetupTile];
  return Style(id, Box(0, 450, 160, 122), Text(kMedium), AlignText(Align::Centre, Align::End), ActiveTextColours(),
               Set(Property::ImageFile, &files.normal), Set(Property::HoverImageFile, &files.hovered),
               Set(Property::FocusedImageFile, &files.focused), Set(Property::HoverFocusedImageFile, &files.focused));
}

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kPage, FullScreen()),
    Style(kBackground, front_look::Wallpaper()),
    Style(kTileRow, Box(90, 105, 844, 508), Set(Property::Orientation, 1), Set(Property::CrossAxisExtra, 100),
          ListLayout(0, 11)),
    Style(kFooter, Box(90, 705, 400, 28), Line(kMedium, 0xFF404040), Background(kSecondary),
          Set(Property::TextPadding, 12)),
    Style(kHeadline, Box(90, 50, 844, 64), Line(50)),
    Tile(kSetupTile), Tile(kExitTile), Tile(kShellTile), Tile(kBootPriorityTile), Tile(kBootMenuTile));
// clang-format on

std::vector<uint16_t> gTileOrder;

// The operating system can write the variable. An entry that names no free tile gets the first free one.
std::vector<uint16_t> ArrangeTiles(const std::vector<uint16_t>& stored) {
  std::vector<uint16_t> unplaced(std::size(kTiles));
  std::iota(unplaced.begin(), unplaced.end(), kFirstTile);

  std::vector<uint16_t> order;
  while (!unplaced.empty()) {
    const bool usable = order.size() < stored.size() && OrderContains(unplaced, stored[order.size()]);
    order.push_back(usable ? stored[order.size()] : unplaced.front());
    std::erase(unplaced, order.back());
  }
  return order;
}

}  // namespace

void BuildFrontPage() {
  const Buffer stored = GetVariableData(kTileOrderName, kTileOrderGuid);
  const std::vector<uint16_t> order = ArrangeTiles(ToOrder(stored));
  // An order that is there but cannot be read for want of memory is shown as the first one, and not saved as such.
  const bool unread = !stored && VariableExists(kTileOrderName, kTileOrderGuid);
  gTileOrder = unread ? std::vector<uint16_t>() : order;
  LayoutNode& row = *FindLayoutNodeByStyleId(&RebuildLayoutTree(gFrontPage, kTemplate, kStyles), kTileRow);
  for (const uint16_t tile : order) AppendTemplateNode(row, kTiles[tile - kFirstTile].Parameter(tile));
  ApplyStyleTable(&row, kStyles);
}

void SetTileOrder(std::span<const uint16_t> tiles) { gTileOrder.assign(tiles.begin(), tiles.end()); }

UnsavedVariables SaveFrontPageLayout() {
  const std::vector<uint16_t> order = std::exchange(gTileOrder, {});
  UnsavedVariables unsaved;
  if (!order.empty()) StoreBesideSettings(kTileOrderName, kTileOrderGuid, ElementBytes(order), unsaved);
  return unsaved;
}
