// A template control stands for a list that only exists at run time: boot options, drives, other drivers' form sets.
// It is shown as one copy of itself for each entry.
#pragma once

#include "app/layout/layout_node.h"

struct PAGE_INFO;

bool IsDynamicList(const CONTROL_INFO& control);

// Appends the rows, unstyled. They own their copies of the control.
void BuildDynamicControlItems(LayoutNode& form, const CONTROL_INFO& list);

// The page that lists the form sets of other drivers, if there is one.
const PAGE_INFO* FindPageMenuPage();
