// A widget with a framed look that can be moved, resized or scrolled by dragging. Its own view paints the shadow,
// border and fill; a clipped view inside holds the content.
#pragma once

#include <cstdint>

#include "gui/controls/drag_resizer.h"
#include "gui/drag.h"
#include "gui/view.h"
#include "gui/widget.h"
#include "platform/kit/colour.h"

class CControlFrame : public CWidget {
 public:
  explicit CControlFrame(CView* parent);

  // A press starts the first of these that is enabled.
  void SetDragMove(bool enabled) { drag_move_ = enabled; }
  void SetDragResize(bool enabled) { drag_resize_ = enabled; }
  void SetDragScroll(bool enabled) { drag_scroll_ = enabled; }
  bool IsDraggable() const { return drag_move_ || drag_resize_ || drag_scroll_; }

  CDragMover& GetDragMover() { return mover_; }
  CDragResizer& GetDragResizer() { return resizer_; }
  CDragScroller& GetDragScroller() { return scroller_; }

  // The clipped view inside the frame. Not to be confused with CControl::GetContentView.
  CView* GetInnerView() const { return inner_view_; }

  void OnViewDestroyed() override;
  void Paint(Canvas& canvas) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

  // These fit the inner view to the frame; an override starts by calling them.
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  // The parent's layout may treat its new child as a control, so it must hear of it only once that part is built.
  struct Unannounced {};
  CControlFrame(CView* parent, Unannounced);
  void AnnounceToParent();

  int32_t inset_x_ = 30;
  int32_t inset_y_ = 30;
  uint32_t fill_colour_ = 0x80FFFFFF;
  uint32_t border_colour_ = 0xFF404040;
  uint32_t shadow_colour_ = kOpaqueBlack;
  int32_t corner_radius_ = 5;
  int32_t shadow_inset_ = 10;

 private:
  bool drag_move_ = false;
  bool drag_resize_ = false;
  bool drag_scroll_ = false;
  CDragMover mover_;
  CDragResizer resizer_;
  CDragScroller scroller_{Orientation::Both};
  CView* inner_view_;
};
