// A layout in which a dragged child changes places with each neighbour that it is pulled half-way past.
#pragma once

#include "gui/containers/drag_layout.h"

class CSwapLayout : public CDragLayout {
 public:
  // Puts the dragged child, if any, into its place and restacks the children in the order in which they are now seen.
  void Drop(CView* view);

  void OnChildRemoved(CView* view, CView* child) override;

 protected:
  virtual void PlaceAtRest(CView* view) = 0;
  // The nearest position that the dragged child is allowed.
  virtual Point Confine(const CView* dragged) const = 0;
  virtual std::vector<CView*> SeenOrder(const CView* view) const = 0;

  // The place that the dragged child takes when it is dropped now.
  Point home_;

 private:
  void Place(CView* view) final;
  void OnChildMoved(CView* child) final;
  CView* FindPassedNeighbour(int32_t position, int32_t direction) const;

  WeakView dragged_;
};
