// A clipped viewport (the widget's own view) in which one content view is dragged. A vertical one shows a scroll bar.
#pragma once

#include "gui/drag.h"
#include "gui/widget.h"

class CScrollView final : public CWidget {
 public:
  CScrollView(CView* parent, Orientation orientation);

  // The content must be a child of the viewport.
  void SetContent(CView* content);
  CView* GetContent() const { return scroller_.GetTarget(); }
  CDragScroller& GetScroller() { return scroller_; }

  void Paint(Canvas& canvas) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnWidthChanged() override { UpdateRanges(); }
  void OnHeightChanged() override { UpdateRanges(); }
  void OnMessage(ViewMessage message) override;

 private:
  void UpdateRanges();
  // Empty while there is no scroll bar.
  Rect GetThumb() const;

  CDragScroller scroller_;
};
