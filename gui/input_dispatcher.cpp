#include "gui/input_dispatcher.h"

#include <cstdlib>

namespace {

constexpr int32_t kClickTolerance = 20;

PointerEvent RelativeTo(const CView* view, Point at, CView* target) {
  if (!view) return {at.x, at.y, target};
  return {at.x - view->GetAbsoluteX(), at.y - view->GetAbsoluteY(), target};
}

bool IsNear(Point first, Point second) {
  return std::abs(first.x - second.x) <= kClickTolerance && std::abs(first.y - second.y) <= kClickTolerance;
}

}  // namespace

CInputDispatcher& CInputDispatcher::Instance() {
  static auto* dispatcher = new CInputDispatcher;
  return *dispatcher;
}

CInputDispatcher::CInputDispatcher() {
  CEventLoop::Instance().AddPointerListener(this);
  CEventLoop::Instance().AddKeyListener(&focus_chain_);
}

void CInputDispatcher::PushDispatchRoot(CView* root) {
  std::erase_if(roots_, [](const WeakView& earlier) { return !earlier; });
  roots_.push_back(root);
}

void CInputDispatcher::PopDispatchRoot() {
  if (!roots_.empty()) roots_.pop_back();
}

CView* CInputDispatcher::GetDispatchRoot() const { return roots_.empty() ? nullptr : roots_.back().get(); }

CView* CInputDispatcher::HitTest(Point at) const {
  CView* root = GetDispatchRoot();
  return root ? root->HitTest(at.x, at.y, true) : nullptr;
}

void CInputDispatcher::OnPointerMove(Point at) {
  press_.reset();
  CView* hit = HitTest(at);
  if (CView* left = hover_; left && left != hit) {
    hover_ = nullptr;
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDelete): views are freed only between passes of the main loop
    left->PointerLeave(RelativeTo(left, at, left));
  }
  if (CView* captured = captured_) {
    captured->PointerDrag(RelativeTo(captured, at, hit));
  } else if (hit) {
    hover_ = hit;
    hit->PointerEnter(RelativeTo(hit, at, hit));
  }
}

void CInputDispatcher::OnLeftDown(Point at) {
  CView* hit = HitTest(at);
  if (!hit) return;
  captured_ = hit;
  press_ = at;
  hit->PointerDown(RelativeTo(hit, at, hit));
}

void CInputDispatcher::OnLeftUp(Point at) {
  CView* pressed = captured_;
  captured_ = nullptr;
  if (!pressed) return press_.reset();

  CView* hit = HitTest(at);
  CView* focused = focus_chain_.GetFocusedView();
  const bool focus_is_elsewhere = focused && focused != pressed;
  if (focus_is_elsewhere) focused->PointerUpElsewhere(RelativeTo(hit, at, hit));
  // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDelete): views are freed only between passes of the main loop
  pressed->PointerUp(RelativeTo(pressed, at, hit));

  // Read only now: a dialog that one of those handlers ran has taken the press with it.
  const std::optional<Point> press = std::exchange(press_, std::nullopt);
  if (!press || !IsNear(*press, at)) return;
  if (focus_is_elsewhere) focus_chain_.SetFocus(pressed);
  pressed->Click(RelativeTo(pressed, at, hit));
}

// No widget acts on the right button, but it holds the capture, and with it the hover events, like the left.
void CInputDispatcher::OnRightDown(Point at) {
  if (CView* hit = HitTest(at)) captured_ = hit;
}

void CInputDispatcher::OnRightUp(Point at) {
  if (HitTest(at)) captured_ = nullptr;
}

void CInputDispatcher::OnMiddleButton(Point at) {
  if (CView* hit = HitTest(at)) hit->MiddleButton(RelativeTo(hit, at, hit));
}
