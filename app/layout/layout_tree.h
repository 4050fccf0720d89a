// Building, searching and freeing layout trees. Searches and FreeLayoutTree accept null.
#pragma once

#include <string_view>

#include "app/layout/layout_node.h"

// A root with a static item. It lives until FreeLayoutTree takes it or its tree, or until setup ends.
LayoutNode& NewLayoutNode(WidgetType type, StyleId style);

LayoutNode& AppendLayoutChild(LayoutNode& parent, LayoutNode& child);
// Appends when `sibling` is null.
LayoutNode& InsertLayoutChild(LayoutNode& parent, LayoutNode& child, LayoutNode* sibling_behind);
// The child becomes a root and keeps its controls.
void RemoveLayoutChild(LayoutNode& parent, LayoutNode& child);

// Depth first; the root itself is not tested.
LayoutNode* FindLayoutNodeByStyleId(const LayoutNode* root, StyleId style);
LayoutNode* FindLayoutNodeByItem(const LayoutItem* item, LayoutNode* root);

// Takes the subtree out of its tree, destroys its controls and clears every NodePtr and ItemPtr into it. The records
// stay readable until the main loop's pass ends, so a handler may free the page that it runs on.
void FreeLayoutTree(LayoutNode* node);
void FreeLayoutChildren(LayoutNode* node);

void ReleaseFreedLayoutTrees();
void FreeAllLayoutTrees();
const std::vector<LayoutNode*>& LayoutRoots();

// Gives a static item another text, from the node's next update on.
void SetNodeText(LayoutNode* node, EFI_STRING_ID text);
void SetNodeText(LayoutNode* node, std::u16string_view text);

// Parents before children, dormant ones included.
template <typename Visit>
void ForEachLayoutNode(LayoutNode& root, Visit&& visit) {
  visit(root);
  for (LayoutNode& child : root.Children()) ForEachLayoutNode(child, visit);
}

// The same without the dormant subtrees below the root.
template <typename Visit>
void ForEachWakingNode(LayoutNode& root, Visit&& visit) {
  visit(root);
  for (LayoutNode& child : root.Children()) {
    if (!child.dormant) ForEachWakingNode(child, visit);
  }
}
