// A horizontally scrolling row of controls, such as the menu tabs. The focus wraps at its ends unless told to stop.
#pragma once

#include "gui/containers/linear_layout.h"
#include "gui/containers/scrolling_container.h"

class CHorizontalListContainer final : public CScrollingContainer {
 public:
  static constexpr ClassTag kClassTag = {u"CHorizontalListContainer"};

  explicit CHorizontalListContainer(CView* parent);

  void ApplyProperties(PropertyList properties) override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnMessage(ViewMessage message) override;

 private:
  bool Step(Direction direction);
  void PassLeftUp();

  CLinearLayout* const layout_;
  bool activate_on_move_ = false;
  bool stop_at_ends_ = false;
  bool passing_left_up_ = false;
};
