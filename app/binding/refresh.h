// Marks the nodes whose values or conditions may have changed. ProcessLayoutUpdates then shows the change.
#pragma once

#include "app/layout/layout_node.h"

// Set when the language changed: the next RefreshAfterItemEvent takes in every page.
inline bool gRefreshEverything = false;

void RefreshLayoutValues(LayoutNode* node);
// RefreshLayoutValues and ProcessLayoutUpdates.
void RefreshAndShow(LayoutNode* node);

void RefreshQuestionRow(LayoutNode* row, bool with_prompts);
void RefreshFormPage(LayoutNode* node);
LayoutNode* FindShownFormNode(LayoutNode* node);
void MarkOptionListsForReload(LayoutNode* node);
void MarkRowValuesForReload(LayoutNode* node);

// Marks the rows of the main page whose conditions or values have changed.
void RefreshMainPageRows();
void RefreshFixedPages();
// Also processes the main page's updates.
void RefreshAfterItemEvent();

// Makes the cached language the one that texts are shown in. True when that changed it.
bool AdoptCachedLanguage();
