// One direction of the screen, so that rows and columns share their arithmetic.
#pragma once

#include "gui/screen.h"
#include "gui/view.h"

class LayoutAxis {
 public:
  explicit constexpr LayoutAxis(bool vertical) : vertical_(vertical) {}

  constexpr bool IsVertical() const { return vertical_; }
  constexpr LayoutAxis Across() const { return LayoutAxis(!vertical_); }

  int32_t Of(Point point) const { return vertical_ ? point.y : point.x; }
  int32_t Position(const CView* view) const { return vertical_ ? view->GetTop() : view->GetLeft(); }
  int32_t Size(const CView* view) const { return vertical_ ? view->GetHeight() : view->GetWidth(); }
  int32_t ScreenStart(const CView* view) const { return vertical_ ? view->GetAbsoluteY() : view->GetAbsoluteX(); }
  int32_t ScreenEnd(const CView* view) const { return ScreenStart(view) + Size(view); }
  bool Fits(const CView* view) const { return vertical_ ? view->GetFitHeight() : view->GetFitWidth(); }

  // From the 1024 x 768 screen that styles are written for to the real one.
  int32_t Scale(int32_t length) const { return vertical_ ? ScaleY(length) : ScaleX(length); }

  // Both leave the view alone when nothing would change: its setters repaint and tell their listeners regardless.
  void Move(CView* view, int32_t position) const {
    if (Position(view) != position) vertical_ ? view->SetTop(position) : view->SetLeft(position);
  }
  void Resize(CView* view, int32_t size) const {
    if (Size(view) != size) vertical_ ? view->SetHeight(size) : view->SetWidth(size);
  }

 private:
  bool vertical_;
};

inline constexpr LayoutAxis kAxisX(false);
inline constexpr LayoutAxis kAxisY(true);

inline Point PositionOf(const CView* view) { return {view->GetLeft(), view->GetTop()}; }

inline void MoveView(CView* view, Point to) {
  kAxisX.Move(view, to.x);
  kAxisY.Move(view, to.y);
}

// The point that lies `progress` (0 to 1) of the way.
inline Point Interpolate(Point from, Point to, double progress) {
  return {static_cast<int32_t>(from.x + (to.x - from.x) * progress),
          static_cast<int32_t>(from.y + (to.y - from.y) * progress)};
}
