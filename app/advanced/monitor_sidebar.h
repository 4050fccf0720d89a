// The hardware readings at the right of the advanced mode.
#pragma once

#include "app/layout/layout_node.h"

void BuildMonitorSidebar();

// The item whose ticks drive RotateMonitorSidebar.
const LayoutItem* GetSidebarItem();
// Takes one reading, since each costs the firmware some time, and shows them all when the round is complete.
void RotateMonitorSidebar();
