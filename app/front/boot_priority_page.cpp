#include "app/binding/item_values.h"
#include "app/dialogs/message_box.h"
#include "app/front/boot_icons.h"
#include "app/front/front_look.h"
#include "app/front/front_page.h"
#include "app/layout/layout_tree.h"
#include "app/layout/template.h"
#include "engine/boot/boot_options.h"
#include "engine/message_templates.h"
#include "gui/containers/page_container.h"
#include "gui/fonts.h"
#include "gui/screen.h"
#include "gui/text_layout.h"
#include "resources/strings.h"

namespace {

using namespace theme;

constexpr PictureId kSectionPicture = 8303;

enum : StyleId { kPage = 50, kBackground, kBack, kHeadline, kColumn, kSection, kIconList, kIcon };

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::Page, kPage, LayoutItemKind::BootPriorityPage),
    Image(kBackground, kPage),
    Widget(WidgetType::Button, kBack, kPage).Kind(LayoutItemKind::BootPriorityBack).Handler(ConfirmBootOrderSave),
    Label(kHeadline, kPage, Str::BootPageTitle).Kind(LayoutItemKind::Text),
    Widget(WidgetType::VerticalList, kColumn, kPage).Kind(LayoutItemKind::BootPriorityColumn),
    Button(kSection, kColumn, Str::BootOrderHeading, {}).Kind(LayoutItemKind::ArrowButton),
    Widget(WidgetType::ReorderList, kIconList, kPage).Kind(LayoutItemKind::BootOrder).Value(ValueKind::U16).Reports(),
};

constexpr LayoutTemplateEntry kIconRow = Button(kIcon, kIconList, 0, {}).Kind(LayoutItemKind::BootOption).Reports();

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kPage, FullScreen(), Set(Property::NavigationMode, NavigationMode::Wrap)),
    Style(kBackground, front_look::Wallpaper()),
    Style(kBack, front_look::BackButton()),
    Style(kHeadline, front_look::Headline()),
    Style(kColumn, Box(0, 140, 320, 568)),
    Style(kSection, Size(320, 40), Text(front_look::kEntryTextSize), Set(Property::TextLeft, 100),
          Set(Property::TextVerticalAlignment, Align::Centre), Picture(kSectionPicture)),
    Style(kIconList, Box(340, 130, 580, 568), Set(Property::Orientation, 0), ListLayout(7, 0)),
    Style(kIcon, front_look::Entry(), Set(Property::ButtonLayout, ButtonLayout::IconLeft),
          Set(Property::IconSize, 48, Scale::Vertical)));
// clang-format on

// Options often differ only at the end of their names, so a long name gets smaller letters and is not cut.
int32_t FittingTextSize(std::u16string_view name) {
  constexpr int32_t kRoom = 465;
  for (const int32_t size : {front_look::kEntryTextSize, kLarge, kMedium}) {
    if (TextWidth(name, FindFont(ScaleY(size))) <= ScaleX(kRoom)) return size;
  }
  return kSmall;
}

void FillBootPriorityIcons(LayoutNode& list) {
  for (const uint16_t number : kBootOptions.ReadStoredOrder()) {
    LayoutNode& icon = AppendTemplateNode(list, kIconRow.Parameter(number));
    const PictureId picture = BootIconPicture(BootOptionIconKind(number));
    ApplyStyleTable(&icon, kStyles);
    AddNodeProperties(icon, Set(Property::Icon, picture) + Set(Property::HoverIcon, picture) +
                                Set(Property::FocusedIcon, picture) + Set(Property::HoverFocusedIcon, picture));
    AddNodeProperties(icon, Set(Property::TextSize, FittingTextSize(ReadItemValue(icon.item).Text())));
  }
}

}  // namespace

void BuildBootPriorityPage() {
  RebuildLayoutTree(gBootPriorityPage, kTemplate, kStyles);
  FillBootPriorityIcons(*FindLayoutNodeByStyleId(gBootPriorityPage, kIconList));
}

// A save since the last visit may have changed the stored order.
void OnBootPriorityTile() {
  gPendingBootOrder.clear();
  BuildBootPriorityPage();
  ShowLayoutPage(gBootPriorityPage);
}

void ConfirmBootOrderSave() { AskToConfirm(Messages::kSaveAndExit, MessageBoxAction::WriteBootOrder); }
