// CView: its life, its place in the tree and its listeners.
#include "gui/view.h"

#include "gui/surface.h"
#include "gui/widget.h"

WeakView gFocusedControlView;

namespace {

// The roots of the subtrees that wait to be freed.
std::vector<CView*>& DestroyedViews() {
  static auto* views = new std::vector<CView*>;
  return *views;
}

}  // namespace

CView::CView(CView* parent) {
  if (!parent) return;
  parent->AddChild(this);
  second_colour_ = parent->second_colour_;
}

CView::~CView() = default;

void CView::Destroy() {
  if (destroyed_) return;
  if (parent_) return parent_->RemoveChild(this);
  DestroyedViews().push_back(this);
  Retire();
}

void CView::Retire() {
  if (std::exchange(destroyed_, true)) return;
  for (const Listener& listener : listeners_) listener.updatable->CancelUpdate();
  listeners_.clear();
  surface_.reset();
  flattened_surface_.reset();
  for (CView* child = first_child_; child; child = child->next_sibling_) child->Retire();
  if (widget_) widget_->OnViewDestroyed();
}

void CView::FreeDestroyedViews() {
  std::vector<CView*>& views = DestroyedViews();
  while (!views.empty()) {
    CView* view = views.back();
    views.pop_back();
    view->Dismantle();
  }
}

// A widget's destructor still finds the views and widgets below its own. Weak pointers may keep the empty shell.
void CView::Dismantle() {
  layout_ = nullptr;
  if (CWidget* widget = widget_.get()) {
    const bool shared = widget->IsShared();
    widget_ = nullptr;
    if (shared && widget->view_ == this) widget->view_ = nullptr;
  }
  while (CView* child = first_child_) {
    Unlink(child);
    child->parent_ = nullptr;
    child->Dismantle();
  }
  anchor_ = child_anchor_ = focused_child_ = marked_view_ = nullptr;
  surface_.reset();
  Release();
}

void CView::SetWidget(CWidget* widget) {
  if (widget_ && widget_->view_ == this) widget_->view_ = nullptr;
  widget_ = AdoptRef(widget);
  if (widget) widget->view_ = this;
}

void CView::Link(CView* child, CView* before) {
  child->next_sibling_ = before;
  child->prev_sibling_ = std::exchange(before ? before->prev_sibling_ : last_child_, child);
  (child->prev_sibling_ ? child->prev_sibling_->next_sibling_ : first_child_) = child;
}

void CView::Unlink(CView* child) {
  (child->prev_sibling_ ? child->prev_sibling_->next_sibling_ : first_child_) = child->next_sibling_;
  (child->next_sibling_ ? child->next_sibling_->prev_sibling_ : last_child_) = child->prev_sibling_;
  child->prev_sibling_ = child->next_sibling_ = nullptr;
}

CView* CView::AddChild(CView* child) {
  if (child->destroyed_) return child;
  if (CView* old_parent = child->parent_) {
    child->InvalidateTree();
    old_parent->Unlink(child);
    if (old_parent->layout_) old_parent->layout_->OnChildRemoved(old_parent, child);
  }
  Link(child, nullptr);
  child->SetParent(this);
  child->InvalidateTree();
  if (destroyed_) child->Retire();
  return child;
}

void CView::SetParent(CView* parent) {
  parent_ = parent;
  CView* offered = parent->child_anchor_;
  SetAnchor(offered && !anchor_ && !keeps_anchor_ ? offered : parent);
}

void CView::OnChildAdded(CView* child) {
  if (layout_) layout_->OnChildAdded(this, child);
}

void CView::RemoveChild(CView* child) {
  if (!child || child->parent_ != this || destroyed_) return;
  child->InvalidateTree();
  Unlink(child);
  child->parent_ = nullptr;
  if (layout_) layout_->OnChildRemoved(this, child);
  child->Destroy();
}

void CView::Restack(CView* child, CView* before) {
  if (!child || child->parent_ != this || child == before || child->next_sibling_ == before) return;
  Unlink(child);
  Link(child, before);
  child->InvalidateTree();
}

void CView::MoveChildToEnd(CView* child) { Restack(child, nullptr); }

void CView::MoveChildToStart(CView* child) { Restack(child, first_child_); }

void CView::ReorderChildren(std::span<CView* const> order) {
  CView* place = first_child_;
  for (CView* child : order) {
    if (!child || child->parent_ != this) continue;
    Restack(child, place);
    place = child->next_sibling_;
  }
}

void CView::BringToFront() {
  if (parent_) parent_->MoveChildToEnd(this);
  NotifyListeners(kViewBroughtToFront);
}

void CView::SendToBack() {
  if (parent_) parent_->MoveChildToStart(this);
}

bool CView::IsDescendantOf(const CView* ancestor) const {
  for (const CView* view = parent_; view; view = view->parent_) {
    if (view == ancestor) return true;
  }
  return false;
}

CView* CView::FindById(uint32_t id) {
  if (id_ == id) return this;
  for (CView* child = first_child_; child; child = child->next_sibling_) {
    if (CView* found = child->FindById(id)) return found;
  }
  return nullptr;
}

void CView::AddListener(Ref<CUpdatable> listener, uint32_t mask) {
  if (listener && !destroyed_) listeners_.push_back({std::move(listener), mask});
}

void CView::RemoveListener(CUpdatable* listener) {
  const auto found = std::find_if(listeners_.begin(), listeners_.end(),
                                  [listener](const Listener& entry) { return entry.updatable.get() == listener; });
  if (found != listeners_.end()) listeners_.erase(found);
}

void CView::NotifyListeners(uint32_t mask) {
  for (const Listener& listener : listeners_) {
    if (listener.mask & mask) listener.updatable->RequestUpdate();
  }
}
