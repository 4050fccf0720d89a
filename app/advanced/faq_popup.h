// The note that appears over the "Search on FAQ" button of either mode.
#pragma once

#include "app/layout/layout_node.h"

void BuildFaqPopup();
void ShowFaqPopup(LayoutItem& button, ItemEvent event);
