// What places the children of a view. A layout overrides only what it needs.
#pragma once

#include "platform/base/ref.h"

class CView;

class CLayout : public RefCounted {
 public:
  virtual void Layout(CView* view) = 0;
  // The child's widget may still be under construction: see CWidget's constructor.
  virtual void OnChildAdded(CView* /*view*/, CView* /*child*/) {}
  // The child is unlinked already, and is destroyed after the call.
  virtual void OnChildRemoved(CView* /*view*/, CView* /*child*/) {}

  virtual void SetStartX(int32_t) {}
  virtual void SetStartY(int32_t) {}
  virtual void SetGapX(int32_t) {}
  virtual void SetGapY(int32_t) {}

  virtual void SetVertical(bool) {}
  virtual void SetStartOffset(int32_t) {}
  virtual void SetSpacing(int32_t) {}

  // Appends to the layout's own order of the children.
  virtual void AppendChild(CView* /*child*/) {}
  // Restacks the view's children in that order, then lays them out.
  virtual void ApplyOrder(CView* /*view*/) {}
};
