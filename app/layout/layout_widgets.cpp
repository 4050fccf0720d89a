#include "app/layout/layout_widgets.h"

#include <utility>

#include "app/binding/widget_factory.h"
#include "app/layout/layout_tree.h"
#include "app/layout/pages.h"
#include "gui/controls/control.h"
#include "gui/event_loop.h"
#include "gui/root_widget.h"

namespace {

CView* ParentView(const LayoutNode& node) {
  if (!node.parent) return CRootWidget::Instance().GetView();
  return node.parent->widget ? node.parent->widget->GetContentView() : node.parent->view;
}

// Whether the node got a new control.
bool CreateMissingWidget(LayoutNode& node) {
  if (node.view) return false;
  if (CView* parent = ParentView(node)) CreateControlForNode(node, parent);
  return node.widget != nullptr;
}

void RebuildWidgets(LayoutNode& node) {
  // The old views leave the focus chain by themselves; the rest of the page stays in it.
  CEventLoop::Instance().ResetHover();
  DestroyLayoutWidgets(&node);
  RealizeLayoutWidgets(&node);
  UpdateLayoutWidgets(&node, WidgetUpdate::Load);
}

}  // namespace

void CreateLayoutWidgets(LayoutNode* node) {
  if (node) ForEachWakingNode(*node, CreateMissingWidget);
}

void RealizeLayoutWidgets(LayoutNode* node) {
  if (!node) return;
  ForEachWakingNode(*node, [](LayoutNode& each) {
    if (!CreateMissingWidget(each)) return;
    BindNodeWidget(each);
    each.Raise(PendingUpdate::Reload);
  });
}

void UpdateLayoutWidgets(LayoutNode* node, WidgetUpdate mode) {
  if (node) ForEachWakingNode(*node, mode == WidgetUpdate::Bind ? BindNodeWidget : LoadNodeWidgetValue);
}

void DestroyLayoutWidgets(LayoutNode* node) {
  if (!node) return;
  ForEachLayoutNode(*node, [](LayoutNode& each) {
    if (each.view && !each.view->IsDestroyed()) each.view->Destroy();
    each.view = nullptr;
    each.widget = nullptr;
  });
}

void ProcessLayoutUpdates(LayoutNode* node) {
  if (!node || !node->view) return;
  switch (std::exchange(node->pending, PendingUpdate::None)) {
    case PendingUpdate::None:
      if (gPageChanged) RegisterNodeFocusable(*node);
      break;
    case PendingUpdate::State:
      ReloadNodeState(*node);
      break;
    case PendingUpdate::Value:
      ReloadNodeValue(*node);
      break;
    case PendingUpdate::Reload:
      LoadNodeWidgetValue(*node);
      break;
    case PendingUpdate::Rebuild:
      return RebuildWidgets(*node);
  }
  for (LayoutNode& child : node->Children()) {
    if (!child.dormant) ProcessLayoutUpdates(&child);
  }
}

bool IsNodeShown(const LayoutNode* node) {
  if (!node || !node->view) return false;
  for (const CView* view = node->view; view; view = view->GetParent()) {
    if (!view->IsVisible()) return false;
  }
  return true;
}

bool FocusFirstInside(const LayoutNode* node) {
  if (!node || !node->view) return false;
  CView* view = node->view;
  const bool takes_focus = view->IsFocusable() && view->IsEnabled() && view->IsVisible();
  if (!takes_focus) view = view->FindNextFocusable(view->GetFirstChild());
  if (view) CEventLoop::Instance().SetFocus(view);
  return view != nullptr;
}
