// Keeps the values of a form page up to date that change by themselves: clocks, sensors and live readings.
#pragma once

#include "app/layout/layout_node.h"

// The page ticks between two refreshes of an engine item; 0 for one that is never refreshed.
uint8_t GetRefreshTicks(const LayoutItem& item);

// One tick for the subtree. True when a node was marked for an update.
bool RefreshIntervalTick(LayoutNode* node);
