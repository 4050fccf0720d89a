// The hardware readings at the right of the advanced mode.
#pragma once

#include "app/layout/layout_node.h"
#include "app/system_info.h"

void BuildMonitorSidebar();
// A group of readings for each group that the counts give rows, with the rule above it and the gap below.
void FillMonitorSidebar(LayoutNode& sidebar, const SystemInfoCounts& counts);

// The item whose ticks drive RotateMonitorSidebar.
const LayoutItem* GetSidebarItem();
// Takes one reading, since each costs the firmware some time, and shows them all when the round is complete.
void RotateMonitorSidebar();
