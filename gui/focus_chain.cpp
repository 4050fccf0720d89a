#include "gui/focus_chain.h"

#include "gui/compositor.h"

namespace {

template <typename Iterator>
CView* FirstEnabled(Iterator begin, Iterator end) {
  const auto found = std::find_if(begin, end, [](const auto& entry) { return entry.enabled; });
  return found == end ? nullptr : found->view.get();
}

bool Holds(std::span<CView* const> views, const CView* view) {
  return std::find(views.begin(), views.end(), view) != views.end();
}

}  // namespace

void CFocusChain::OnKeyAction(KEY_ACTION action) {
  CView* focused = focused_;
  if (!focused) {
    if (CView* page = CCompositor::Instance().GetCurrentPageView()) page->SendKeyAction(action);
    return;
  }
  CView* receiver = focused;
  if (focused->GetKeyForwarding()) {
    DropDestroyedViews();
    if (const auto next = Find(focused) + 1; next != entries_.end()) receiver = next->view;
  }
  if (receiver->SendKeyAction(action)) return;
  for (CView* ancestor = focused->GetParent(); ancestor; ancestor = ancestor->GetParent()) {
    if (ancestor->SendKeyAction(action)) return;
  }
}

void CFocusChain::AddFocusable(CView* view, bool enabled) {
  if (!view || view->IsDestroyed()) return;
  if (const auto entry = Find(view); entry != entries_.end()) {
    entry->enabled = enabled;
    return;
  }
  if (entries_.size() == entries_.capacity()) DropDestroyedViews();
  entries_.push_back({view, enabled});
}

void CFocusChain::FocusFirst() { SetFocus(Query(FocusQuery::FirstEnabled)); }

CView* CFocusChain::EnsureFocus() {
  if (!CanFocus(focused_)) FocusFirst();
  return focused_;
}

void CFocusChain::ReorderGroup(std::span<CView* const> views) {
  DropDestroyedViews();
  auto place = entries_.begin();
  for (CView* view : views) {
    place = std::find_if(place, entries_.end(), [views](const Entry& entry) { return Holds(views, entry.view); });
    const auto entry = Find(view);
    if (entry != entries_.end() && entry >= place) std::iter_swap(place++, entry);
  }
}

void CFocusChain::InsertAfter(CView* view, std::span<CView* const> views) {
  if (Find(view) == entries_.end()) return;
  CView* previous = view;
  for (CView* added : views) {
    if (!added || added->IsDestroyed() || added == previous) continue;
    if (const auto old = Find(added); old != entries_.end()) entries_.erase(old);
    entries_.insert(Find(previous) + 1, {added, true});
    previous = added;
  }
}

void CFocusChain::RemoveRange(CView* view, std::span<CView* const> views) {
  if (views.empty() || Find(view) == entries_.end() || Find(views.back()) == entries_.end()) return;
  std::erase_if(entries_, [views](const Entry& entry) { return Holds(views, entry.view); });
  if (Holds(views, focused_)) focused_ = nullptr;
}

void CFocusChain::Clear() {
  if (!CEventLoop::Instance().IsExitRequested()) ReleaseFocus();
  entries_.clear();
  focused_ = nullptr;
}

void CFocusChain::SetFocus(CView* view) {
  if (!CanFocus(view)) return;
  // Losing the focus can commit an edit, open a dialog and rebuild the chain, which may hand the focus out again.
  ReleaseFocus();
  if (!CanFocus(view)) return;
  if (focused_ && focused_ != view) ReleaseFocus();
  if (!CanFocus(view)) return;
  focused_ = view;
  view->NotifyPress();
}

void CFocusChain::Unfocus(CView* view) {
  if (view == focused_) ReleaseFocus();
}

CView* CFocusChain::Query(FocusQuery kind) {
  DropDestroyedViews();
  if (entries_.empty()) return nullptr;
  switch (kind) {
    case FocusQuery::Previous:
      return focused_ ? FirstEnabled(std::reverse_iterator(Find(focused_)), entries_.rend()) : nullptr;
    case FocusQuery::Next:
      return focused_ ? FirstEnabled(Find(focused_) + 1, entries_.end()) : nullptr;
    case FocusQuery::First:
      return entries_.front().view;
    case FocusQuery::Last:
      return entries_.back().view;
    case FocusQuery::LastEnabled:
      return FirstEnabled(entries_.rbegin(), entries_.rend());
    case FocusQuery::FirstEnabled:
      return FirstEnabled(entries_.begin(), entries_.end());
    case FocusQuery::Focused:
      return focused_;
  }
  return nullptr;
}

size_t CFocusChain::GetCount() {
  DropDestroyedViews();
  return entries_.size();
}

CFocusChain::Iterator CFocusChain::Find(const CView* view) {
  if (!view) return entries_.end();
  return std::find_if(entries_.begin(), entries_.end(), [view](const Entry& entry) { return entry.view == view; });
}

bool CFocusChain::CanFocus(const CView* view) {
  const auto entry = Find(view);
  return entry != entries_.end() && entry->enabled;
}

void CFocusChain::DropDestroyedViews() {
  std::erase_if(entries_, [](const Entry& entry) { return !entry.view; });
}

void CFocusChain::ReleaseFocus() {
  CView* view = focused_;
  focused_ = nullptr;
  // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDelete): views are freed only between passes of the main loop
  if (view) view->NotifyRelease();
}
