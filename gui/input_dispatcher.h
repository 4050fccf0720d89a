// Turns the loop's pointer reports into hover, press, drag, release and click events on views.
#pragma once

#include <optional>

#include "gui/focus_chain.h"

class CInputDispatcher final : public CPointerListener {
 public:
  // The first call registers the dispatcher and its focus chain with the event loop.
  static CInputDispatcher& Instance();

  // Hit tests start at the dispatch root.
  void PushDispatchRoot(CView* root);
  void PopDispatchRoot();
  CView* GetDispatchRoot() const;

  CFocusChain& GetFocusChain() { return focus_chain_; }
  CView* GetCapturedView() const { return captured_; }
  CView* GetHoverView() const { return hover_; }

  void OnPointerMove(Point at) override;
  void OnLeftDown(Point at) override;
  void OnLeftUp(Point at) override;
  void OnRightDown(Point at) override;
  void OnRightUp(Point at) override;
  void OnMiddleButton(Point at) override;
  void ResetHover() override { hover_ = nullptr; }
  void CancelPress() override { press_.reset(); }

 private:
  CInputDispatcher();
  CView* HitTest(Point at) const;

  std::vector<WeakView> roots_;
  WeakView captured_;
  WeakView hover_;
  std::optional<Point> press_;
  CFocusChain focus_chain_;
};
