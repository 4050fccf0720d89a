#include <algorithm>

#include "app/advanced/dynamic_lists.h"
#include "app/advanced/page_records.h"
#include "app/binding/widget_factory.h"
#include "app/favorites/favorites_editor.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "app/layout/template.h"
#include "app/theme.h"
#include "engine/forms/ifr_access.h"
#include "engine/hii/hii_strings.h"
#include "gui/controls/control.h"
#include "resources/strings.h"

namespace {

using namespace favorites_style;

constexpr PictureId kExpandAllPicture = 522;
constexpr PictureId kCollapseAllPicture = 525;

// Pages whose settings cannot become favourites. Key 0 stands for the pages of other drivers.
constexpr uint16_t kClosedPages[] = {0,    page_key::kHidden, 10022, 10023, 10024, 10025, 10027, 10028, 10038, 10081,
                                     10265};

bool gTreeMapExpanded = false;

void OnTreeMapTab(LayoutItem& tab) { ShowTreeMapPage(tab.page_key); }

void OnTreeMapItemEvent(LayoutItem& item, ItemEvent event, const ItemArgument& argument) {
  if (event == ITEM_EVENT_ACTIVATE && argument.number != kAlternateAction) return AddFavorite(item);
  LayoutNode* help = FindEditorPart(kHelp);
  SetNodeText(help, HiiText(item.control->Handle, item.control->Help));
  ProcessLayoutUpdates(help);
}

bool HasTreeMapTab(const PAGE_INFO& page) {
  const uint16_t key = GetMainPageKey(&page);
  return key != 0 && key != page_key::kFavorites && HasMenuTab(page);
}

bool IsListedInTree(const CONTROL_INFO& control) {
  const ControlType type = control.Type;
  if (type == ControlType::Label || type == ControlType::Text || type == ControlType::Subtitle) return false;
  return GetIfrPromptToken(control.IfrOp) != 0 && !IsDynamicList(control);
}

// Forms may refer to each other, so a page is not unfolded beneath itself.
bool UnfoldsBeneath(const PAGE_INFO& target, const LayoutNode& reference) {
  for (const LayoutNode* node = &reference; node->item.control; node = node->parent) {
    if (node->item.control->PageIndex == target.PageIndex) return false;
  }
  return std::ranges::count(kClosedPages, GetMainPageKey(&target)) == 0;
}

void AddTreeMapItems(LayoutNode& parent, const PAGE_INFO& page) {
  for (CONTROL_INFO* control : page.Controls) {
    if (!IsListedInTree(*control)) continue;
    const bool is_reference = control->Type == ControlType::Ref;
    LayoutNode& node =
        AppendTemplateNode(parent, Widget(WidgetType::TreeNode, is_reference ? kTreeBranch : kTreeLeaf, 0)
                                       .Kind(LayoutItemKind::ControlName)
                                       .Text(GetIfrPromptToken(control->IfrOp))
                                       .Handler(OnTreeMapItemEvent));
    node.item.control = control;
    const PAGE_INFO* target = is_reference ? FindPageRecordByIndex(control->TargetPageIndex) : nullptr;
    if (target && UnfoldsBeneath(*target, node)) AddTreeMapItems(node, *target);
  }
}

LayoutNode* FindTreeMapPage(uint16_t key) {
  for (LayoutNode& tree : FindEditorPart(kTreeHolder)->Children()) {
    if (tree.item.page_key == key) return &tree;
  }
  return nullptr;
}

LayoutNode* FindShownTreeMapPage() {
  for (LayoutNode& tree : FindEditorPart(kTreeHolder)->Children()) {
    if (IsNodeShown(&tree)) return &tree;
  }
  return nullptr;
}

LayoutNode* BuildTreeMapPage(uint16_t key) {
  const PAGE_INFO* page = FindPageRecordByKey(key);
  if (!page || !HasTreeMapTab(*page)) return nullptr;
  LayoutNode& tree = AppendTemplateNode(*FindEditorPart(kTreeHolder), Widget(WidgetType::VerticalList, kTreePage, 0));
  tree.item.page_key = key;
  AddTreeMapItems(tree, *page);
  ShowNewEditorNodes(tree);
  return &tree;
}

void MarkTab(uint16_t key) {
  for (const LayoutNode& tab : FindEditorPart(kTabList)->Children()) {
    const bool selected = tab.item.page_key == key;
    tab.widget->Style().text.normal = selected ? theme::kText : theme::kSecondary;
    tab.widget->Style().background.normal = selected ? theme::kBand : 0;
    tab.widget->UpdateStateColors();
  }
}

void SetTreeMapExpanded(bool expanded) {
  gTreeMapExpanded = expanded;
  LayoutNode& button = *FindEditorPart(kExpandAll);
  AddNodeProperties(button, theme::PictureButton(expanded ? kCollapseAllPicture : kExpandAllPicture));
  BindNodeWidget(button);
  button.Raise(PendingUpdate::State);
  SetNodeText(FindEditorPart(kExpandAllLabel), expanded ? Str::CollapseAll : Str::ExpandAll);
  ProcessLayoutUpdates(FindEditorPart(kTreeBar));
}

void TurnTreeMapPage(KEY_ACTION action) {
  const LayoutNode* tree = FindShownTreeMapPage();
  if (CView* row = tree ? tree->view->GetFocusedChild() : nullptr) row->SendKeyAction(action);
}

}  // namespace

void BuildTreeMapTabs() {
  LayoutNode& list = *FindEditorPart(kTabList);
  for (const auto& page : gPages) {
    if (!HasTreeMapTab(*page)) continue;
    LayoutNode& tab = AppendTemplateNode(list, Button(kTab, kTabList, 0, OnTreeMapTab).Kind(LayoutItemKind::PageTab));
    tab.item.page_index = page->PageIndex;
    tab.item.page_key = page->FormId;
    ShowNewEditorNodes(tab);
  }
}

void ResetTreeMap() {
  FreeLayoutChildren(FindEditorPart(kTreeHolder));
  SetTreeMapExpanded(false);
}

void ShowTreeMapPage(uint16_t page_key) {
  if (const LayoutNode* shown = FindShownTreeMapPage()) shown->view->SetVisible(false);
  LayoutNode* tree = FindTreeMapPage(page_key);
  if (!tree) tree = BuildTreeMapPage(page_key);
  if (!tree) return;
  MarkTab(page_key);
  tree->view->SetVisible(true);
  tree->view->BringToFront();
  FocusFirstInside(tree);
}

void OnExpandAllButton() {
  const LayoutNode* tree = FindShownTreeMapPage();
  if (!tree) return;
  tree->view->BroadcastMessage(gTreeMapExpanded ? NAV_MSG_COLLAPSE_ALL : NAV_MSG_EXPAND_ALL);
  tree->widget->GetContentView()->SetTop(0);
  SetTreeMapExpanded(!gTreeMapExpanded);
  // The first row has announced itself, and Tab would go on from there.
  FocusFirstInside(FindEditorPart(kExpandAll));
}

void OnTreeMapPageUp() { TurnTreeMapPage(KEY_ACTION_PAGE_UP); }
void OnTreeMapPageDown() { TurnTreeMapPage(KEY_ACTION_PAGE_DOWN); }
