// The easy mode's boot order, as icons that the user drags.
#include "app/advanced/frame_look.h"
#include "app/easy/qv_look.h"
#include "app/easy/qv_mode_page.h"
#include "app/easy/qv_sections.h"
#include "app/front/boot_icons.h"
#include "app/front/front_page.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "app/layout/pages.h"
#include "engine/boot/boot_options.h"
#include "engine/settings/variable_cache.h"
#include "engine/setup_data.h"
#include "gui/containers/reorder_list_container.h"
#include "gui/screen.h"
#include "platform/base/variable.h"
#include "resources/strings.h"

namespace {

using namespace qv_look;
using namespace theme;

enum : StyleId {
  kBootBox = 45168,
  kTitle = 45169,
  kHint = 45170,
  kSwitchAll = 45171,
  kList = 45172,
  kRule = 47220,
  kHeadingIcon,
  kBootOption = 47228,
};

struct Extent {
  int32_t box_top;
  int32_t box_height;
  int32_t list_height;
};

constexpr Extent kNormal = {230, 311, 245};
constexpr Extent kExpanded = {0, 541, 473};

constexpr int32_t kIconWidth = 271;
constexpr int32_t kScrollBarRoom = 10;

NodePtr gList;
NodePtr gBoxAbove;
bool gExpanded = false;

void OnQvBootListEvent(LayoutItem& list) { gMainPageFocus = &list; }

void OnQvSwitchAll(LayoutItem& button) {
  gExpanded = !gExpanded;
  const Extent& extent = gExpanded ? kExpanded : kNormal;
  LayoutNode& box = *gList->parent;
  for (LayoutNode* node : {gBoxAbove.get(), FindLayoutNodeByStyleId(&box, kRule)}) {
    node->dormant = gExpanded;  // or the next refresh would show it again
    node->view->SetVisible(!gExpanded);
  }
  box.view->SetTop(ScaleY(extent.box_top));
  box.view->SetHeight(ScaleY(extent.box_height));
  gList->view->SetHeight(ScaleY(extent.list_height));
  gList->As<CReorderListContainer>()->Relayout();
  gMainPageFocus = &button;
}

constexpr LayoutTemplateEntry kTemplate[] = {
    Panel(kBootBox, 0),
    Image(kRule, kBootBox),
    Image(kHeadingIcon, kBootBox),
    Label(kTitle, kBootBox, Str::QvBootPriority),
    Label(kHint, kBootBox, Str::QvBootHint),
    Button(kSwitchAll, kBootBox, Str::QvSwitchAll, OnQvSwitchAll),
    Widget(WidgetType::ReorderList, kList, kBootBox)
        .Kind(LayoutItemKind::BootOrder)
        .Value(ValueKind::U16)
        .Handler(OnQvBootListEvent),
};

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kBootBox, Box(0, kNormal.box_top, kColumnWidth, kNormal.box_height),
          frame_look::Navigation(NavigationMode::LeaveWithTab)),
    Style(kRule, ColumnRule()),
    Heading(kHeadingIcon, kTitle, kBootIcon, kColumnMargin, 275),
    Style(kHint, Box(kColumnMargin, 31, 176, 36), Line(kSmall, kSecondary)),
    Style(kSwitchAll, Box(190, 35, 94, 28), FramedButton(), Set(Property::TextSize, kSmall)),
    Style(kList, Box(13, 66, kIconWidth + kScrollBarRoom, kNormal.list_height), Set(Property::Orientation, 0),
          ListLayout(0, 0)));
// clang-format on

void AppendBootIcon(uint16_t number) {
  const BootIconKind kind = BootOptionIconKind(number);
  const auto row = Button(kBootOption + static_cast<StyleId>(kind), 0, 0, {}).Kind(LayoutItemKind::BootOption);
  LayoutNode& icon = AppendTemplateNode(*gList, row.Parameter(number).Reports());
  const PictureId picture = BootIconPicture(kind);
  AddNodeProperties(icon, Size(kIconWidth, 54) + Line(kSmall) + ActiveTextColours(kText, kText) + Frame(kBand, kBand) +
                              HoverFrame(kDisabled, kBand) + FocusFrame(kAccent, kBand) +
                              Set(Property::ButtonLayout, ButtonLayout::IconLeft) + Set(Property::TextPadding, 8) +
                              Set(Property::WrapText, true) + Set(Property::IconSize, 48, Scale::Vertical) +
                              Set(Property::Icon, picture));
}

MutableByteSpan FindCachedVariableBuffer(std::u16string_view name, const EFI_GUID& guid) {
  const auto id = FindVariableId(name, guid);
  return id && *id < gCurrentCache.size() ? MutableByteSpan(gCurrentCache[*id]) : MutableByteSpan();
}

}  // namespace

LayoutNode& BuildQvBootBox(LayoutNode& above) {
  LayoutNode& box = BuildLayoutTree(kTemplate, kStyles);
  gList = FindLayoutNodeByStyleId(&box, kList);
  gBoxAbove = &above;
  gExpanded = false;
  return box;
}

void BuildQvBootIcons() {
  gPendingBootOrder.clear();
  if (!gList || !gList->widget) return;
  FreeLayoutChildren(gList);
  for (const uint16_t number : ToOrder(CacheCopyVariable(VARIABLE_ID_BOOT_ORDER))) {
    const BOOT_OPTION* option = FindBootOption(number);
    if (option && !option->IsHidden()) AppendBootIcon(number);
  }
  RealizeLayoutWidgets(gList);
  gList->Raise(PendingUpdate::Reload);
  gList->As<CReorderListContainer>()->Relayout();
}

void CommitPendingBootOrder() {
  const std::vector<uint16_t> order = std::exchange(gPendingBootOrder, {});
  const ByteSpan bytes = ElementBytes(order);
  const MutableByteSpan cached = FindCachedVariableBuffer(u"BootOrder", kGlobalVariableGuid);
  if (bytes.size() == cached.size()) std::ranges::copy(bytes, cached.begin());
}
