// Resizing a view with the pointer.
#pragma once

#include "gui/drag.h"

// Between OnDragBegin and OnDragEnd it is a pointer listener of the event loop, so it follows the pointer anywhere.
class CDragResizer final : public CPointerListener {
 public:
  CDragResizer() = default;
  CDragResizer(const CDragResizer&) = delete;
  CDragResizer& operator=(const CDragResizer&) = delete;
  ~CDragResizer() { OnDragEnd(); }

  void SetTarget(CView* target) { target_ = target; }
  void SetOrientation(Orientation orientation) { orientation_ = orientation; }
  void SetWidthRange(const DragRange& range) { width_range_ = range; }
  void SetHeightRange(const DragRange& range) { height_range_ = range; }

  void OnDragBegin();
  void OnDragEnd();
  bool IsDragging() const { return dragging_; }

  void OnPointerMove(Point at) override;

 private:
  WeakView target_;
  Orientation orientation_ = Orientation::Both;
  DragRange width_range_;
  DragRange height_range_;
  bool dragging_ = false;
  Point start_;
  int32_t start_width_ = 0;
  int32_t start_height_ = 0;
};
