// A layout whose children the user can drag.
#pragma once

#include "gui/containers/placing_layout.h"

class CDragLayout : public CPlacingLayout {
 public:
  void OnChildAdded(CView* view, CView* child) override;
  void OnChildRemoved(CView* view, CView* child) override;
  // The user decides the order.
  void ApplyOrder(CView*) override {}

 protected:
  // At the end of a pass in which the child moved or came to the front, as it does when a drag begins.
  virtual void OnChildMoved(CView* child) = 0;

  static bool IsBeingDragged(const CView* child);
  // Where a child fits between two margins of its parent. When it fits nowhere, the first margin wins.
  static int32_t ClampToParent(const CView* child, LayoutAxis axis, int32_t margin);
};
