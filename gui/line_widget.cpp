#include "gui/line_widget.h"

#include "platform/kit/canvas.h"

void CLineWidget::Paint(Canvas& canvas) {
  const int32_t width = GetView()->GetWidth();
  const int32_t height = GetView()->GetHeight();
  Brush brush{.colour = GetView()->GetSecondColour()};
  auto fade = [&](int32_t centre_x, int32_t radius) {
    brush.gradient = RadialGradient{{centre_x, height / 2}, static_cast<float>(radius), brush.colour, 0};
  };

  RectF area{0, 0, width, height};
  switch (style_) {
    case LineStyle::Hairline:
      area = {vertical_ ? width - 1 : 0, vertical_ ? 0 : height - 1, width, height};
      break;
    case LineStyle::Solid:
      break;
    case LineStyle::Glow:
      fade(width, width);
      break;
    case LineStyle::FadeFromStart:
      fade(0, width);
      break;
    case LineStyle::FadeFromCentre:
      fade(width / 2, width / 2);
      break;
    default:
      return;
  }
  canvas.DrawRect(area, brush);
}
