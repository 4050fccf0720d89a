// The trees that show the engine's pages inside the advanced frame. BuildFormPages, RebindLayoutTrees and
// MarkFormPageStale, which the engine calls, are declared in engine/setup_ui.h.
#pragma once

#include "app/layout/layout_node.h"

struct PAGE_INFO;

// Null when the page has not been built.
LayoutNode* FindFormPageNode(uint32_t page_index);
LayoutNode* FindFormPageNodeByKey(uint16_t key);
// Builds the page if need be. Null when there is no such page.
LayoutNode* ProvideFormPage(uint32_t page_index);

// The list that holds a page's rows.
LayoutNode* GetFormNode(const LayoutNode* page);
void BuildFormHeader(LayoutNode& form, const PAGE_INFO& record);

// Expands the page's dynamic lists afresh. True when it has any; the form has then lost its controls.
bool RefreshDynamicRows(LayoutNode& page, const PAGE_INFO& record);

// The PCIe slot page shows what was found when it was built, so it is built again for each opening.
void MarkPcieSlotPageStale(const PAGE_INFO& record);
