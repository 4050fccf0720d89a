#include "app/layout/layout_tree.h"

#include <algorithm>
#include <utility>

#include "app/layout/layout_widgets.h"

namespace {

std::vector<LayoutNode*> gRoots;
std::vector<LayoutNode*> gFreedTrees;

void Unlink(LayoutNode& node) {
  if (!node.parent) {
    // A node is usually linked right after it was made.
    const auto found = std::find(gRoots.rbegin(), gRoots.rend(), &node);
    if (found != gRoots.rend()) gRoots.erase(std::next(found).base());
    return;
  }
  (node.previous ? node.previous->next : node.parent->first_child) = node.next;
  (node.next ? node.next->previous : node.parent->last_child) = node.previous;
  node.parent = node.next = node.previous = nullptr;
}

void DeleteTree(LayoutNode& node) {
  for (LayoutNode& child : node.Children()) DeleteTree(child);
  delete &node;
}

}  // namespace

LayoutNode& NewLayoutNode(WidgetType type, StyleId style) {
  auto* node = new LayoutNode;
  node->item.node = node;
  node->widget_type = type;
  node->style = style;
  gRoots.push_back(node);
  return *node;
}

LayoutNode& InsertLayoutChild(LayoutNode& parent, LayoutNode& child, LayoutNode* sibling_behind) {
  Unlink(child);
  child.parent = &parent;
  child.next = sibling_behind;
  child.previous = sibling_behind ? sibling_behind->previous : parent.last_child;
  (child.previous ? child.previous->next : parent.first_child) = &child;
  (child.next ? child.next->previous : parent.last_child) = &child;
  return child;
}

LayoutNode& AppendLayoutChild(LayoutNode& parent, LayoutNode& child) {
  return InsertLayoutChild(parent, child, nullptr);
}

void RemoveLayoutChild(LayoutNode& parent, LayoutNode& child) {
  if (child.parent != &parent) return;
  Unlink(child);
  gRoots.push_back(&child);
}

LayoutNode* FindLayoutNodeByStyleId(const LayoutNode* root, StyleId style) {
  if (!root) return nullptr;
  for (LayoutNode& child : root->Children()) {
    if (child.style == style) return &child;
    if (LayoutNode* found = FindLayoutNodeByStyleId(&child, style)) return found;
  }
  return nullptr;
}

LayoutNode* FindLayoutNodeByItem(const LayoutItem* item, LayoutNode* root) {
  if (!item) return nullptr;
  for (const LayoutNode* node = item->node; node; node = node->parent) {
    if (node == root) return item->node;
  }
  return nullptr;
}

void FreeLayoutTree(LayoutNode* node) {
  if (!node || std::ranges::count(gFreedTrees, node)) return;
  DestroyLayoutWidgets(node);
  Unlink(*node);
  ForEachLayoutNode(*node, [](LayoutNode& freed) {
    freed.DropWatchers();
    freed.item.DropWatchers();
  });
  gFreedTrees.push_back(node);
}

void FreeLayoutChildren(LayoutNode* node) {
  while (node && node->last_child) FreeLayoutTree(node->last_child);
}

void ReleaseFreedLayoutTrees() {
  for (LayoutNode* root : std::exchange(gFreedTrees, {})) DeleteTree(*root);
}

void FreeAllLayoutTrees() {
  while (!gRoots.empty()) FreeLayoutTree(gRoots.back());
  ReleaseFreedLayoutTrees();
}

const std::vector<LayoutNode*>& LayoutRoots() { return gRoots; }

void SetNodeText(LayoutNode* node, EFI_STRING_ID text) {
  if (!node) return;
  node->item.data.text = text;
  node->item.data.literal.reset();
  node->Raise(PendingUpdate::Value);
}

void SetNodeText(LayoutNode* node, std::u16string_view text) {
  if (!node) return;
  node->item.data.literal = text;
  node->Raise(PendingUpdate::Value);
}
