#include "gui/containers/child_views.h"

#include <algorithm>

std::vector<CView*> ChildrenOf(const CView* view) {
  std::vector<CView*> children;
  for (CView* child = view->GetFirstChild(); child; child = child->GetNextSibling()) children.push_back(child);
  return children;
}

std::vector<CView*> VisibleChildrenOf(const CView* view) {
  std::vector<CView*> children = ChildrenOf(view);
  std::erase_if(children, [](const CView* child) { return !child->IsVisible(); });
  return children;
}

std::vector<CView*> SortedAlong(LayoutAxis axis, std::vector<CView*> views) {
  const auto before = [axis](const CView* a, const CView* b) { return axis.Position(a) < axis.Position(b); };
  for (auto next = views.begin(); next != views.end(); ++next) {
    std::rotate(std::upper_bound(views.begin(), next, *next, before), next, next + 1);
  }
  return views;
}

CView* FindWidgetAncestor(const CView* view) {
  CView* ancestor = view->GetParent();
  while (ancestor && !ancestor->GetWidget()) ancestor = ancestor->GetParent();
  return ancestor;
}
