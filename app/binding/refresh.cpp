#include "app/binding/refresh.h"

#include <utility>

#include "app/advanced/form_navigation.h"
#include "app/advanced/form_styles.h"
#include "app/binding/item_values.h"
#include "app/dialogs/message_box.h"
#include "app/front/front_page.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "engine/hii/languages.h"
#include "engine/settings/variable_cache.h"
#include "gui/view.h"
#include "platform/base/strings.h"

namespace {

bool IsConstrained(const LayoutNode& node, StyleId style) {
  return node.style == style && node.constraint_kind != ConstraintKind::None;
}

void RefreshRowPart(LayoutNode& part, bool with_prompts) {
  LayoutItem& item = part.item;
  if (part.style == form_style::kComboBox) return part.Raise(PendingUpdate::Reload);  // its options have conditions too
  const bool is_read = item.kind == LayoutItemKind::Value || (with_prompts && item.kind == LayoutItemKind::Prompt);
  if (is_read && ReadItemValue(item) != item.value) part.Raise(PendingUpdate::Value);
}

}  // namespace

void RefreshLayoutValues(LayoutNode* node) {
  if (!node) return;
  ForEachWakingNode(*node, [](LayoutNode& each) {
    if (each.constraint_kind != ConstraintKind::None || each.widget_type == WidgetType::Grid) {
      each.Raise(PendingUpdate::Reload);
    }
    if (each.widget_type == WidgetType::KoruSetupPage || each.item.control) each.Raise(PendingUpdate::State);
    if (each.value_kind == ValueKind::None) return;
    // A read that gives nothing leaves what is shown; an unchanged value is not laid out again.
    const ValueData value = ReadItemValue(each.item);
    if (value && value != each.item.value) each.Raise(PendingUpdate::Value);
  });
}

void RefreshAndShow(LayoutNode* node) {
  RefreshLayoutValues(node);
  ProcessLayoutUpdates(node);
}

void RefreshQuestionRow(LayoutNode* row, bool with_prompts) {
  if (!row || !row->item.IsEngine(LayoutItemKind::QuestionRow)) return;
  const ControlState state = GetItemConditionState(row->item);
  ForEachLayoutNode(*row, [&](LayoutNode& node) {
    if (std::exchange(node.item.state, state) != state) node.Raise(PendingUpdate::State);
    if (&node != row && state != ControlState::Hidden) RefreshRowPart(node, with_prompts);
  });
}

LayoutNode* FindShownFormNode(LayoutNode* node) {
  if (!node || node->item.kind == LayoutItemKind::Form) return node;
  for (LayoutNode& child : node->Children()) {
    if (child.dormant || (child.view && !child.view->IsVisible())) continue;
    if (LayoutNode* form = FindShownFormNode(&child)) return form;
  }
  return nullptr;
}

void RefreshFormPage(LayoutNode* node) {
  if (node && node->item.kind == LayoutItemKind::Page) node = FindShownFormNode(node);
  if (!node || node->item.origin != LayoutItemOrigin::Engine) return;
  for (LayoutNode& row : node->Children()) RefreshQuestionRow(&row, true);
}

void MarkOptionListsForReload(LayoutNode* node) {
  if (!node) return;
  ForEachWakingNode(*node, [](LayoutNode& each) {
    if (IsConstrained(each, form_style::kComboBox)) each.Raise(PendingUpdate::Reload);
  });
}

void MarkRowValuesForReload(LayoutNode* node) {
  if (!node) return;
  ForEachWakingNode(*node, [](LayoutNode& each) {
    if (!IsConstrained(each, form_style::kEditBox) && !IsConstrained(each, form_style::kSteppingEditBox)) return;
    each.Raise(PendingUpdate::Reload);
    if (each.parent) each.parent->Raise(PendingUpdate::Value);
  });
}

void RefreshMainPageRows() {
  if (gMainPage) RefreshFormPage(gMainPage == gAdvancedFrame ? gCurrentFormPage.get() : gMainPage->first_child);
}

void RefreshFixedPages() {
  for (LayoutNode* page : {gFrontPage.get(), gBootPriorityPage.get(), gBootMenuPage.get()}) RefreshLayoutValues(page);
  RefreshSetupPageValues();
}

void RefreshAfterItemEvent() {
  if (std::exchange(gRefreshEverything, false)) {
    RefreshFixedPages();
    RefreshLayoutValues(gMainPage);
  } else {
    RefreshMainPageRows();
  }
  ProcessLayoutUpdates(gMainPage);
}

bool AdoptCachedLanguage() {
  const std::string language = AsciiFieldText(CacheCopyVariable(VARIABLE_ID_LANGUAGE));
  if (language.empty() || language == GetDisplayLanguage()) return false;
  SetDisplayLanguage(language);
  return true;
}
