// A view's children as a list that stays as it is while they are moved or restacked.
#pragma once

#include <vector>

#include "gui/containers/layout_axis.h"

std::vector<CView*> ChildrenOf(const CView* view);
std::vector<CView*> VisibleChildrenOf(const CView* view);

// Views at the same position keep their order.
std::vector<CView*> SortedAlong(LayoutAxis axis, std::vector<CView*> views);

// The nearest ancestor that has a widget, or null.
CView* FindWidgetAncestor(const CView* view);
