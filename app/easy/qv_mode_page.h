// The easy mode: one page with the board's state and the most common settings.
#pragma once

#include "app/layout/layout_node.h"

void BuildQvModePages();
void ShowQvModePage();
// The tick of the page's root and of its temperature graph.
void RotateQvMonitor(LayoutItem& item);
