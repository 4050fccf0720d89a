// A separator line or bar in its view's second colour.
#pragma once

#include "gui/widget.h"

// Other values draw nothing.
enum class LineStyle : int32_t { Hairline = 0, Solid = 1, Glow = 4, FadeFromStart = 5, FadeFromCentre = 6 };

class CLineWidget final : public CWidget {
 public:
  explicit CLineWidget(CView* parent, LineStyle style = LineStyle::Solid, bool vertical = false)
      : CWidget(parent), style_(style), vertical_(vertical) {}

  void SetStyle(LineStyle style) { style_ = style; }
  void SetVertical(bool vertical) { vertical_ = vertical; }

  void Paint(Canvas& canvas) override;

 private:
  LineStyle style_;
  bool vertical_;
};
