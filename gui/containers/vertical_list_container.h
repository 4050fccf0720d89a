// A vertically scrolling list of controls with keyboard paging. The focus stops at its ends.
#pragma once

#include "gui/containers/linear_layout.h"
#include "gui/containers/scrolling_container.h"

// For SendKeyAction; no key maps to it. Scrolls a list to its end without moving the focus there.
inline constexpr auto kShowListEndAction = static_cast<KEY_ACTION>(25);

class CVerticalListContainer final : public CScrollingContainer {
 public:
  static constexpr ClassTag kClassTag = {u"CVerticalListContainer"};

  explicit CVerticalListContainer(CView* parent);

  void ApplyProperties(PropertyList properties) override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnMessage(ViewMessage message) override;

 private:
  void Step(Direction direction);
  // Returns the focusable view that is nearest to that end.
  CView* ScrollToEnd(Direction direction);
  void Page(Direction direction);
  int32_t PageUpAmount() const;
  int32_t PageDownAmount() const;
  void FocusFirstInSight();
  void RevealCurrent();

  CLinearLayout* const layout_;
};
