// Children one after another along one axis. Hidden and excluded children stay where they are and take no room.
#pragma once

#include "gui/containers/placing_layout.h"

class CLinearLayout final : public CPlacingLayout {
 public:
  explicit CLinearLayout(LayoutAxis axis) { axis_ = axis; }

 private:
  void Place(CView* view) override;
};
