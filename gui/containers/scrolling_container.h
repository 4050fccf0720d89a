// A container whose children lie on a view that scrolls inside its frame.
#pragma once

#include "gui/containers/container.h"
#include "gui/scroll_view.h"

class CScrollingContainer : public CContainer {
 public:
  CView* GetContentView() override { return content_; }

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  CScrollingContainer(CView* parent, Orientation scrolling);

  // Whether a view on the content reaches beyond the frame on the side that `direction` leads to.
  bool SticksOut(const CView* view, LayoutAxis axis, Direction direction) const;
  // Scrolls, animated, until the view lies `margin` inside that side.
  void Reveal(const CView* view, LayoutAxis axis, Direction direction, int32_t margin);
  void RevealIfOut(const CView* view, LayoutAxis axis, Direction direction, int32_t margin);

  // Home and End: focuses that end of the focus chain, and scrolls there.
  bool FocusChainEnd(LayoutAxis axis, Direction direction);

  CScrollView* const scroll_view_;
  CView* const viewport_;
  CView* const content_;

 private:
  void FitToFrame(LayoutAxis axis);
};
