// The focusable views in the order of their registration, and the one that has the focus. A key goes to that view and
// then up through its ancestors until a widget takes it.
#pragma once

#include <vector>

#include "gui/event_loop.h"
#include "gui/view.h"

class CFocusChain final : public CKeyListener {
 public:
  void OnKeyAction(KEY_ACTION action) override;
  void AddFocusable(CView* view, bool enabled) override;
  void FocusFirst() override;
  // The views' entries take, in the order given, the places that they occupy between them.
  void ReorderGroup(std::span<CView* const> views) override;
  void InsertAfter(CView* view, std::span<CView* const> views) override;
  void RemoveRange(CView* view, std::span<CView* const> views) override;
  void Clear() override;
  // Focusing the focused view releases and presses it again.
  void SetFocus(CView* view) override;
  CView* Query(FocusQuery kind) override;

  CView* EnsureFocus();
  void Unfocus(CView* view);
  CView* GetFocusedView() const { return focused_; }
  size_t GetCount();

 private:
  struct Entry {
    WeakView view;
    bool enabled;
  };
  using Iterator = std::vector<Entry>::iterator;

  Iterator Find(const CView* view);
  bool CanFocus(const CView* view);
  void DropDestroyedViews();
  void ReleaseFocus();

  std::vector<Entry> entries_;
  WeakView focused_;
};
