// The life of a tree's controls. Every function accepts null.
#pragma once

#include "app/layout/layout_node.h"

enum class WidgetUpdate : uint8_t {
  Bind = 1,  // item, properties and callback
  Load = 2,  // constraints, value, focusability and state
};

// Creates the controls that are missing; a root's goes into the page layer.
void CreateLayoutWidgets(LayoutNode* node);
void UpdateLayoutWidgets(LayoutNode* node, WidgetUpdate mode);
void DestroyLayoutWidgets(LayoutNode* node);

// Creates and binds the controls that are missing, and leaves the others alone. The next update loads them.
void RealizeLayoutWidgets(LayoutNode* node);

// Carries out the subtree's pending updates.
void ProcessLayoutUpdates(LayoutNode* node);

// Whether the node has a view that is visible together with all its ancestors.
bool IsNodeShown(const LayoutNode* node);
// Gives the focus to the node's control or the first focusable one inside it; false when there is none.
bool FocusFirstInside(const LayoutNode* node);
