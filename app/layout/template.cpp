#include "app/layout/template.h"

#include <algorithm>

#include "app/layout/layout_tree.h"

namespace {

LayoutNode& NewTemplateNode(const LayoutTemplateEntry& row) {
  LayoutNode& node = NewLayoutNode(row.widget_type, row.style);
  node.element = row.element;
  node.value_kind = row.value_kind;
  node.constraint_kind = row.constraint_kind;
  node.has_callback = row.reports || row.handler;
  node.item.kind = row.kind;
  node.item.data.text = row.text;
  node.item.data.parameter = row.parameter;
  node.item.data.handler = row.handler;
  return node;
}

}  // namespace

LayoutNode& AppendTemplateNode(LayoutNode& parent, const LayoutTemplateEntry& row) {
  return AppendLayoutChild(parent, NewTemplateNode(row));
}

LayoutNode& BuildLayoutTree(std::span<const LayoutTemplateEntry> rows, std::span<const StyleEntry> styles) {
  std::vector<LayoutNode*> nodes = {&NewTemplateNode(rows.front())};
  for (const LayoutTemplateEntry& row : rows.subspan(1)) {
    const auto parent = std::ranges::find(nodes, row.parent, &LayoutNode::element);
    if (parent != nodes.end()) nodes.push_back(&AppendTemplateNode(**parent, row));
  }
  ApplyStyleTable(nodes.front(), styles);
  return *nodes.front();
}

LayoutNode& RebuildLayoutTree(NodePtr& page, std::span<const LayoutTemplateEntry> rows,
                              std::span<const StyleEntry> styles) {
  FreeLayoutTree(page);
  page = &BuildLayoutTree(rows, styles);
  return *page;
}

EFI_STATUS RemoveElementsById(std::vector<LayoutTemplateEntry>& rows, std::span<const ElementId> ids) {
  if (rows.empty()) return EFI_UNSUPPORTED;
  for (const ElementId id : ids) {
    const auto row = std::ranges::find(rows, id, &LayoutTemplateEntry::element);
    if (row != rows.end()) rows.erase(row);
  }
  return EFI_SUCCESS;
}
