#include "app/dialogs/message_box.h"
#include "app/front/front_look.h"
#include "app/front/front_page.h"
#include "app/layout/layout_tree.h"
#include "app/layout/template.h"
#include "engine/boot/boot_menu.h"
#include "engine/message_templates.h"
#include "gui/containers/page_container.h"
#include "resources/strings.h"

namespace {

enum : StyleId { kEntry = 23, kPage = 57, kBackground, kBack, kHeadline, kList };

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::Page, kPage, LayoutItemKind::BootMenuPage),
    Image(kBackground, kPage),
    Widget(WidgetType::Button, kBack, kPage).Kind(LayoutItemKind::BootMenuBack).Handler(ConfirmLeaveBootMenu),
    Label(kHeadline, kPage, Str::BbsMenuTitle).Kind(LayoutItemKind::Text),
    Widget(WidgetType::VerticalList, kList, kPage).Kind(LayoutItemKind::BootMenuList),
};

constexpr LayoutTemplateEntry kEntryRow = Button(kEntry, kList, 0, {}).Kind(LayoutItemKind::BootMenuEntry).Reports();

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kPage, theme::FullScreen(), Set(Property::NavigationMode, NavigationMode::Wrap)),
    Style(kBackground, front_look::Wallpaper()),
    Style(kBack, front_look::BackButton()),
    Style(kHeadline, front_look::Headline()),
    Style(kList, Box(97, 147, 820, 550)),
    Style(kEntry, front_look::Entry(), Width(806), Set(Property::TextPadding, 18)));
// clang-format on

void BuildBootMenuTree() {
  LayoutNode& list = *FindLayoutNodeByStyleId(&RebuildLayoutTree(gBootMenuPage, kTemplate, kStyles), kList);
  for (const BOOT_NOW_ENTRY& entry : gBootNowList) {
    SetNodeText(&AppendTemplateNode(list, kEntryRow.Parameter(entry.Index)), entry.Name);
  }
  ApplyStyleTable(&list, kStyles);
}

}  // namespace

void BuildBootMenuPage() {
  BuildBootNowList();
  BuildBootMenuTree();
}

// Deleting an option renumbers the entries, and a button must boot what it names.
void OnBootMenuTile() {
  RefreshBootNowList();
  BuildBootMenuTree();
  ShowLayoutPage(gBootMenuPage);
}

void ConfirmLeaveBootMenu() { AskToConfirm(Messages::kSaveAndExit, MessageBoxAction::ShowFrontPage); }
