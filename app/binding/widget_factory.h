// Turns one layout node into a working control.
#pragma once

#include "app/layout/layout_node.h"

// Sets the node's widget and view. The parent view owns them.
void CreateControlForNode(LayoutNode& node, CView* parent);
void BindNodeWidget(LayoutNode& node);
void LoadNodeWidgetValue(LayoutNode& node);

// The two lesser updates.
void ReloadNodeValue(LayoutNode& node);
void ReloadNodeState(LayoutNode& node);
// Only the controls of the page that is shown join the focus chain.
void RegisterNodeFocusable(const LayoutNode& node);
