// The easy mode: one page with the board's state and the most common settings.
#pragma once

#include "app/layout/layout_node.h"

// What the tuning selector shows. It takes effect with a save, or when the page is left.
inline uint8_t gQvTuningMode = 0;

void BuildQvModePages();
// Also makes it the main page.
void ShowQvModePage();
// Applies the tuning mode and the boot order that were chosen, and leaves the page.
void SwitchToAdvancedMode();
// After the defaults were loaded: drops the pending boot order, and reads the tuning mode and the boot icons again.
void ReloadQvModePage();
// Copies gPendingBootOrder into the cache.
void CommitPendingBootOrder();
// The tick of the page's root and of its temperature graph.
void RotateQvMonitor(LayoutItem& item);
// Draws the CPU fan's curve as it is now.
void UpdateQvFanGraph();
