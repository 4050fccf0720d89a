#include "app/advanced/form_pages.h"

#include <utility>

#include "app/advanced/dynamic_lists.h"
#include "app/advanced/form_navigation.h"
#include "app/advanced/form_styles.h"
#include "app/advanced/frame.h"
#include "app/advanced/page_records.h"
#include "app/advanced/question_rows.h"
#include "app/favorites/favorites.h"
#include "app/features.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "app/layout/pages.h"
#include "app/layout/template.h"
#include "engine/setup_ui.h"

namespace {

LayoutNode* FormHost() { return FindLayoutNodeByStyleId(gAdvancedFrame, frame_style::kFormHost); }

template <typename Test>
LayoutNode* FindFormPage(Test test) {
  LayoutNode* host = FormHost();
  if (!host) return nullptr;
  for (LayoutNode& page : host->Children()) {
    if (test(page.item)) return &page;
  }
  return nullptr;
}

LayoutNode& AppendPageNode(LayoutNode& parent, WidgetType type, StyleId style, LayoutItemKind kind,
                           const PAGE_INFO& record) {
  LayoutNode& node = AppendLayoutChild(parent, NewLayoutNode(type, style));
  node.item.origin = LayoutItemOrigin::Engine;
  node.item.kind = kind;
  node.item.page_index = record.PageIndex;
  node.item.page_key = GetMainPageKey(&record);
  return node;
}

bool IsRow(const LayoutNode& node) { return node.item.IsEngine(LayoutItemKind::QuestionRow); }

// A row's `parameter` is the position on the page of the control that it was made from.
void InsertRowsOfControl(LayoutNode& form, const PAGE_INFO& record, uint32_t position, LayoutNode* behind) {
  LayoutNode& rows = NewLayoutNode(WidgetType::None, 0);
  CONTROL_INFO& control = *record.Controls[position];
  if (IsDynamicList(control)) {
    BuildDynamicControlItems(rows, control);
  } else {
    BuildQuestionRow(rows, control);
  }
  for (LayoutNode& row : rows.Children()) {
    row.item.data.parameter = position;
    ApplyFormStyles(&InsertLayoutChild(form, row, behind));
  }
  FreeLayoutTree(&rows);
}

void AppendSlotPanels(LayoutNode& form) {
  std::array<LayoutNode*, 3> panels = {};
  BuildPcieSlotInfoPanel(panels);
  for (LayoutNode* panel : panels) {
    if (panel) AppendLayoutChild(form, *panel);
  }
}

void BuildFormPage(LayoutNode& host, const PAGE_INFO& record) {
  LayoutNode& page = AppendPageNode(host, WidgetType::Page, form_style::kPage, LayoutItemKind::Page, record);
  page.dormant = true;
  AppendTemplateNode(page, Image(form_style::kPageBackground, 0));
  LayoutNode& form = AppendPageNode(page, WidgetType::VerticalList, form_style::kForm, LayoutItemKind::Form, record);
  if (GetParentPage(record)) BuildFormHeader(form, record);
  ApplyFormStyles(&page);
  // Dynamic lists are expanded each time the page is opened.
  for (uint32_t position = 0; position < record.Controls.size(); ++position) {
    if (!IsDynamicList(*record.Controls[position])) InsertRowsOfControl(form, record, position, nullptr);
  }
  if (page.item.page_key == page_key::kPcieSlots) AppendSlotPanels(form);
  if (page.item.page_key == page_key::kFavorites) BuildFavoritesFormRows(form);
}

// Frees the list's rows and returns what stood behind them.
LayoutNode* RemoveRowsOfControl(LayoutNode& form, uint32_t position) {
  for (LayoutNode& node : form.Children()) {
    if (node.style == form_style::kHeader) continue;
    if (!IsRow(node) || node.item.data.parameter > position) return &node;
    if (node.item.data.parameter == position) FreeLayoutTree(&node);
  }
  return nullptr;
}

bool MatchesRecord(const LayoutNode& page) {
  const PAGE_INFO* record = FindPageRecordByIndex(page.item.page_index);
  if (!record || GetMainPageKey(record) != page.item.page_key) return false;
  if (page.item.page_key == page_key::kFavorites) return true;
  for (const LayoutNode& row : GetFormNode(&page)->Children()) {
    if (!IsRow(row)) continue;
    const uint32_t position = row.item.data.parameter;
    if (position >= record->Controls.size()) return false;
    if (!row.item.clone && row.item.control != record->Controls[position]) return false;
  }
  return true;
}

}  // namespace

LayoutNode* FindFormPageNode(uint32_t page_index) {
  return FindFormPage([page_index](const LayoutItem& page) { return page.page_index == page_index; });
}

LayoutNode* FindFormPageNodeByKey(uint16_t key) {
  return FindFormPage([key](const LayoutItem& page) { return page.page_key == key; });
}

LayoutNode* ProvideFormPage(uint32_t page_index) {
  BuildFormPages(page_index, page_index + 1);
  return FindFormPageNode(page_index);
}

LayoutNode* GetFormNode(const LayoutNode* page) { return FindLayoutNodeByStyleId(page, form_style::kForm); }

void BuildFormPages(uint32_t first_page, uint32_t end_page) {
  LayoutNode* host = FormHost();
  for (uint32_t index = first_page; host && index < end_page; ++index) {
    const PAGE_INFO* record = FindPageRecordByIndex(index);
    if (record && IsPageOffered(*record) && !FindFormPageNode(index)) BuildFormPage(*host, *record);
  }
}

void BuildFormHeader(LayoutNode& form, const PAGE_INFO& record) {
  LayoutNode& header = AppendTemplateNode(form, Grid(form_style::kHeader, 0).Kind(LayoutItemKind::QuestionRow));
  const auto path = Button(form_style::kPathButton, 0, 0, FormHeaderBack).Kind(LayoutItemKind::PagePath);
  AppendTemplateNode(header, path).item.page_index = record.PageIndex;
  AppendTemplateNode(header, Image(form_style::kHeaderRule, 0));
}

bool RefreshDynamicRows(LayoutNode& page, const PAGE_INFO& record) {
  LayoutNode* form = GetFormNode(&page);
  bool rebuilt = false;
  for (uint32_t position = 0; form && position < record.Controls.size(); ++position) {
    if (!IsDynamicList(*record.Controls[position])) continue;
    // Taking the rows out one by one would lay the form out again for each.
    if (!std::exchange(rebuilt, true)) DestroyLayoutWidgets(form);
    InsertRowsOfControl(*form, record, position, RemoveRowsOfControl(*form, position));
  }
  return rebuilt;
}

void MarkPcieSlotPageStale(const PAGE_INFO& record) {
  if (GetMainPageKey(&record) == page_key::kPcieSlots) FreeLayoutTree(FindFormPageNode(record.PageIndex));
}

void MarkFormPageStale(const PAGE_INFO& page) {
  LayoutNode* node = FindFormPageNode(page.PageIndex);
  if (node && node == gCurrentFormPage) NoteCurrentFormPageLost(page);
  FreeLayoutTree(node);
}

// The engine's records keep their addresses, so a row is either still right or has lost its control.
void RebindLayoutTrees() {
  LayoutNode* host = FormHost();
  if (!host) return;
  for (LayoutNode& page : host->Children()) {
    if (!MatchesRecord(page)) {
      FreeLayoutTree(&page);
      continue;
    }
    for (LayoutNode& row : GetFormNode(&page)->Children()) {
      if (IsRow(row) && !row.item.control->Handle) FreeLayoutTree(&row);
    }
  }
}
