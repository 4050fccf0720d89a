// The one callback through which every control of the graphical setup reports.
#pragma once

#include "app/layout/layout_node.h"

// Set while a changed value is being carried into the pages, when no periodic refresh may cut in.
inline bool gItemEventInProgress = false;

void OnLayoutItemEvent(LayoutItem* item, ItemEvent event, const ItemArgument& argument);

// The two halves of an activation.
void ActivateStaticItem(LayoutItem& item, const ItemArgument& argument);
void ActivateEngineItem(LayoutItem& item, const ItemArgument& argument);

// Tells the owner of an interactive question of its new value. False when it refuses; it may also have nothing to say.
bool AskQuestionOwner(const CONTROL_INFO& control);
