// CView: position, size, alignment and fitting. Containers depend on the order of the setters' side effects.
#include "gui/compositor.h"
#include "gui/surface.h"
#include "gui/widget.h"

// Member pointers for one direction, so that moving, sizing and aligning are written once. With
// kHorizontal, `this->*axis.size` is `width_`; with kVertical it is `height_`.
struct CView::Axis {
  int32_t CView::*position;
  int32_t CView::*absolute;
  int32_t CView::*size;
  int32_t CView::*margin;
  Alignment CView::*alignment;
  ViewEvent moved;
  ViewEvent resized;
  void (CWidget::*on_moved)();
  void (CWidget::*on_resized)();
};

const CView::Axis CView::kHorizontal{&CView::left_,     &CView::absolute_x_,           &CView::width_,
                                     &CView::margin_x_, &CView::horizontal_alignment_, kViewLeftChanged,
                                     kViewWidthChanged, &CWidget::OnXChanged,          &CWidget::OnWidthChanged};
const CView::Axis CView::kVertical{&CView::top_,       &CView::absolute_y_,         &CView::height_,
                                   &CView::margin_y_,  &CView::vertical_alignment_, kViewTopChanged,
                                   kViewHeightChanged, &CWidget::OnYChanged,        &CWidget::OnHeightChanged};

namespace {

// How far a span must move to lie within another; the start wins when it is too long.
int32_t ShiftInto(int32_t start, int32_t end, int32_t outer_start, int32_t outer_end) {
  // Against 0 to 100, a span from -10 to 40 gives 10, and one from 90 to 130 gives -30.
  if (start < outer_start) return outer_start - start;
  return end > outer_end ? outer_end - end : 0;
}

}  // namespace

void CView::SetLeft(int32_t left) { SetPosition(kHorizontal, left); }
void CView::SetTop(int32_t top) { SetPosition(kVertical, top); }
void CView::SetWidth(int32_t width) { SetSize(kHorizontal, width); }
void CView::SetHeight(int32_t height) { SetSize(kVertical, height); }

// Each setter runs its side effects in turn. SetSize also realigns the view, so under Start
// alignment the margins replace the `left` and `top` given here.
void CView::SetGeometry(int32_t left, int32_t top, int32_t width, int32_t height) {
  SetLeft(left);
  SetTop(top);
  SetWidth(width);
  SetHeight(height);
}

void CView::SetPosition(const Axis& axis, int32_t position) {
  // `changed` is about the position relative to the anchor. The absolute position is compared
  // separately, since it also changes when the anchor has moved or been replaced.
  const bool changed = std::exchange(this->*axis.position, position) != position;
  // Layouts set every child's position again and again; only a real move costs a repaint.
  if (this->*axis.absolute != AbsolutePosition(axis)) {
    InvalidateTree();
    this->*axis.absolute = AbsolutePosition(axis);
    // Must follow the update of this view's absolute position, from which anchored descendants
    // work out theirs.
    UpdateDescendantPositions(axis);
    InvalidateTree();
    if (dirty_) CEventLoop::Instance().RequestPhase(Phase::Layout);
  }
  NotifyListeners(axis.moved);
  if (CWidget* widget = LiveWidget()) (widget->*axis.on_moved)();
  // Only a real change goes up. A parent's layout sets its children's positions, and without this
  // test each of those calls would start the layout again.
  if (changed && parent_) parent_->OnChildGeometryChanged(!excluded_from_layout_);
}

// Positions count from `anchor_`, not `parent_`: a left of 10 with the anchor at 200 gives 210.
// Without an anchor they are absolute already.
int32_t CView::AbsolutePosition(const Axis& axis) const {
  const CView* anchor = anchor_;
  return this->*axis.position + (anchor ? anchor->*axis.absolute : 0);
}

void CView::UpdateDescendantPositions(const Axis& axis) {
  for (CView* child = first_child_; child; child = child->next_sibling_) {
    child->*axis.absolute = child->AbsolutePosition(axis);
    // The move may have brought a dirty child into view, and RenderPass skipped it while it was
    // culled.
    if (child->dirty_ && !child->IsCulled()) CCompositor::Instance().RequestLayout(child);
    child->UpdateDescendantPositions(axis);
  }
}

void CView::SetSize(const Axis& axis, int32_t size) {
  const bool changed = this->*axis.size != size;
  InvalidateTree();
  if (changed) {
    this->*axis.size = size;
    // Both the surface and the flattened copy were made for the old size. EnsureSurface and
    // RebuildFlattened create new ones when needed.
    surface_.reset();
    flattened_valid_ = false;
    InvalidateTree();
  }
  // Children and parent are laid out before the alignment, and listeners and the widget hear of
  // the new size after all three.
  LayOutChildren();
  if (parent_) parent_->Relayout();
  ApplyAlignment();
  CCompositor::Instance().RequestLayout(this);
  NotifyListeners(axis.resized);
  if (CWidget* widget = LiveWidget()) (widget->*axis.on_resized)();
  if (changed && parent_) parent_->OnChildGeometryChanged(!excluded_from_layout_);
  // Comes last, because the steps above can still move the view.
  if (keep_inside_) KeepInsideClipAncestor();
}

void CView::SetAnchor(CView* anchor) {
  anchor_ = anchor;
  CCompositor::Instance().RequestLayout(this);
  // Setting the same value again recomputes the absolute position: with a left of 10, moving from
  // an anchor at 100 to one at 300 takes it from 110 to 310. The parent isn't told, as the
  // relative position is unchanged.
  SetLeft(left_);
  SetTop(top_);
}

void CView::SetHorizontalAlignment(Alignment alignment) {
  horizontal_alignment_ = alignment;
  ApplyAlignment();
  Redraw();
}

void CView::SetVerticalAlignment(Alignment alignment) {
  vertical_alignment_ = alignment;
  ApplyAlignment();
  Redraw();
}

void CView::ApplyAlignment() {
  Align(kHorizontal);
  Align(kVertical);
  // A child's centred or end position depends on its parent's size, so the whole subtree is
  // aligned again, parents first.
  for (CView* child = first_child_; child; child = child->next_sibling_) child->ApplyAlignment();
}

void CView::Align(const Axis& axis) {
  const Alignment alignment = this->*axis.alignment;
  if (alignment == Alignment::Start) return SetPosition(axis, this->*axis.margin);
  if (!parent_) return;
  // In a parent of 200, a view of 50 with a margin of 10 is centred at 75 and end-aligned at 140.
  // Room is negative for a view larger than its parent, which then sticks out.
  const int32_t room = parent_->*axis.size - this->*axis.size;
  if (alignment == Alignment::Centre) SetPosition(axis, room / 2);
  if (alignment == Alignment::End) SetPosition(axis, room - this->*axis.margin);
}

void CView::SetLayout(Ref<CLayout> layout) {
  if (!layout) return;
  layout_ = std::move(layout);
  LayOutChildren();
}

void CView::LayOutChildren() {
  // The local Ref holds on to the layout while it runs, even if a side effect calls SetLayout.
  if (const Ref<CLayout> layout = layout_; layout && !destroyed_) layout->Layout(this);
}

void CView::Relayout() {
  LayOutChildren();
  NotifyListeners(kViewRelaidOut);
}

void CView::OnChildGeometryChanged(bool relayout) {
  // Fitting comes first, so that the layout works with the new size.
  AutoSize();
  if (relayout) Relayout();
}

void CView::AutoSize() {
  if (!fit_size_ && !fit_width_ && !fit_height_) return;
  int32_t right = 0;
  int32_t bottom = 0;
  for (const CView* child = first_child_; child; child = child->next_sibling_) {
    if (!child->visible_) continue;
    right = std::max(right, child->left_ + child->width_);
    bottom = std::max(bottom, child->top_ + child->height_);
  }
  // Children ending at 80 and 120 with insets of 5 on both sides give 130. With no visible child
  // only the insets remain.
  const int32_t width = right + inset_left_ + inset_right_;
  // The comparison ends the recursion: a resize can relayout the children, and their changes lead
  // back here.
  if ((fit_size_ || fit_width_) && width != width_) SetWidth(width);
  if ((fit_size_ || fit_height_) && bottom != height_) SetHeight(bottom);
}

void CView::SetVisible(bool visible) {
  if (visible != visible_) {
    // A hidden view has an empty painted area, so the first call does the work when hiding and the
    // second when showing.
    InvalidateTree();
    visible_ = visible;
    InvalidateTree();
  }
  Redraw();
  LayOutChildren();
  if (parent_) parent_->Relayout();
}

bool CView::IsOnScreen() const {
  const CView* top = CCompositor::Instance().GetTopView();
  return top && GetBounds().Intersects(top->GetBounds());
}

CView* CView::HitTest(int32_t x, int32_t y, bool only_accepting) {
  if (!visible_) return nullptr;
  const bool inside = ContainsPoint(x, y);
  if (clipping_ && !inside) return nullptr;
  // Last child first, the reverse of the drawing order, so the topmost view wins.
  for (CView* child = last_child_; child; child = child->prev_sibling_) {
    CView* hit = child->HitTest(x, y, only_accepting);
    if (hit && (!only_accepting || hit->accepts_pointer_)) return hit;
  }
  // Returned without a look at `accepts_pointer_`. The parent's loop filters it, so only the view
  // on which the search was started can come back without accepting.
  return inside ? this : nullptr;
}

CView* CView::GetClipAncestor() const {
  for (CView* view = parent_; view; view = view->parent_) {
    if (view->clipping_) return view;
  }
  return CCompositor::Instance().GetTopView();
}

void CView::KeepInsideClipAncestor() {
  const CView* ancestor = GetClipAncestor();
  if (!ancestor) return;
  const Rect bounds = GetBounds();
  const Rect outer = ancestor->GetBounds();
  if (outer.Contains(bounds)) return;
  // A shift in absolute coordinates applies equally to the relative position. With `left_` 10,
  // bounds from 190 to 240 and an outer edge at 200, the shift is -40 and `left_` becomes -30.
  SetLeft(left_ + ShiftInto(bounds.left, bounds.right, outer.left, outer.right));
  SetTop(top_ + ShiftInto(bounds.top, bounds.bottom, outer.top, outer.bottom));
}
