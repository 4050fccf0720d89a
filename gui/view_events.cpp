// CView: focus searches, and the delivery of events to its widget.
#include "gui/widget.h"

// The search includes `from` itself, so to move on from a view, pass the one after it.
CView* CView::FindNextFocusable(CView* from) const {
  return FindFocusable(from, &CView::next_sibling_, &CView::first_child_);
}

CView* CView::FindPrevFocusable(CView* from) const {
  return FindFocusable(from, &CView::prev_sibling_, &CView::last_child_);
}

// Depth first through `from` and its siblings in one direction, a view before its descendants. The
// two member pointers set the direction, and a null `from` finds nothing.
CView* CView::FindFocusable(CView* from, CView* CView::*sibling, CView* CView::*first) const {
  for (CView* view = from; view; view = view->*sibling) {
    // Skips the whole subtree, as nothing below an invisible view can take the focus.
    if (!view->visible_) continue;
    if (view->LiveWidget() && view->focusable_ && view->enabled_) return view;
    // A focused child that is no descendant would lead the search in circles.
    CView* focused = view->focused_child_;
    CView* found = focused && focused->IsDescendantOf(view) ? FindFocusable(focused, sibling, first) : nullptr;
    // The second try starts at the end of the child list. With children A, B and C and the focus
    // on B, a forward search tries B and C, then A, B and C.
    if (!found) found = FindFocusable(view->*first, sibling, first);
    if (found) return found;
  }
  return nullptr;
}

void CView::UpdateFocusMark() {
  if (!tracks_focus_mark_) return;
  auto mark = [](CView* view, bool marked) {
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDelete): views are freed only between passes of the main loop
    view->focus_marked_ = marked;
    if (CWidget* widget = view->LiveWidget()) widget->UpdateHover();
  };
  // The old mark goes first, even if the same view is about to be marked again. `marked_view_` is
  // already null when the old widget's UpdateHover runs.
  if (CView* old = std::exchange(marked_view_, nullptr)) mark(old, false);

  CView* deepest = this;
  while (deepest->focused_child_ && deepest->focused_child_->IsDescendantOf(deepest)) deepest = deepest->focused_child_;
  // Nothing below this view has the focus, so no mark is set.
  if (deepest == this) return;
  marked_view_ = deepest;
  mark(deepest, true);
}

void CView::NotifyPress() {
  if (CWidget* widget = LiveWidget()) widget->OnPress();
}

void CView::NotifyRelease() {
  if (CWidget* widget = LiveWidget()) widget->OnRelease();
}

// False also when there is no live widget, so the caller can't tell that from a refused key.
bool CView::SendKeyAction(KEY_ACTION action) {
  CWidget* widget = LiveWidget();
  return widget && widget->OnKeyAction(action);
}

void CView::SendMessage(ViewMessage message) {
  if (CWidget* widget = LiveWidget()) widget->OnMessage(message);
}

void CView::SendMessageUp(ViewMessage message) {
  // Starts at the parent, so the view's own widget never gets the message. Only the nearest
  // ancestor with a widget does.
  CView* ancestor = parent_;
  while (ancestor && !ancestor->widget_) ancestor = ancestor->parent_;
  if (ancestor) ancestor->SendMessage(message);
}

void CView::BroadcastMessage(ViewMessage message) {
  SendMessage(message);
  // Handlers restack and destroy children.
  std::vector<CView*> children;
  // The list is taken after this view's own handler has run, so children added there are included.
  // Those added later by a sibling's handler are not.
  for (CView* child = first_child_; child; child = child->next_sibling_) children.push_back(child);
  for (CView* child : children) child->BroadcastMessage(message);
}

void CView::Timer(uint32_t argument) {
  if (CWidget* widget = LiveWidget()) widget->OnTimer(argument);
}

void CView::Deliver(PointerHandler handler, const PointerEvent& event) {
  if (CWidget* widget = LiveWidget()) (widget->*handler)(event);
}

// The search begins with this view: a press on a plain label inside a button reaches the button's
// widget. The event is passed on unchanged, and to one receiver only.
void CView::DeliverOrBubble(PointerHandler handler, const PointerEvent& event) {
  CView* receiver = this;
  while (receiver && !receiver->widget_) receiver = receiver->parent_;
  if (receiver) receiver->Deliver(handler, event);
}

void CView::PointerDown(const PointerEvent& event) { DeliverOrBubble(&CWidget::OnPointerDown, event); }
void CView::PointerUp(const PointerEvent& event) { DeliverOrBubble(&CWidget::OnPointerUp, event); }
void CView::PointerUpElsewhere(const PointerEvent& event) { DeliverOrBubble(&CWidget::OnPointerUpElsewhere, event); }
void CView::PointerEnter(const PointerEvent& event) { DeliverOrBubble(&CWidget::OnHighlightOn, event); }
void CView::PointerLeave(const PointerEvent& event) { DeliverOrBubble(&CWidget::OnHighlightOff, event); }
// From here on events don't bubble: without a live widget on this very view they are dropped.
void CView::Click(const PointerEvent& event) { Deliver(&CWidget::OnClick, event); }
void CView::MiddleButton(const PointerEvent& event) { Deliver(&CWidget::OnMiddleButton, event); }
void CView::PointerMove(const PointerEvent& event) { Deliver(&CWidget::OnPointerMove, event); }
void CView::PointerDrag(const PointerEvent& event) { Deliver(&CWidget::OnPointerDrag, event); }
