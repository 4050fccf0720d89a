// The title of a tree node and, below it, its visible child nodes, all indented.
#pragma once

#include "gui/containers/placing_layout.h"

class CTreeNodeLayout final : public CPlacingLayout {
 public:
  static constexpr int32_t kIndent = 20;

 private:
  void Place(CView* view) override;
};
