#include "gui/containers/curve_point_layout.h"

#include <algorithm>

#include "gui/compositor.h"
#include "gui/root_widget.h"
#include "gui/tooltip.h"
#include "platform/base/format.h"

namespace {

constexpr int32_t kGraphWidth = 495;
constexpr int32_t kGraphHeight = 246;
constexpr int32_t kFullScale = 100;  // Degrees Celsius and percent alike.
constexpr int32_t kNeighbourDegrees = 5;

// The tooltip is left out when the cursor is this near to the right or lower edge of the screen.
constexpr Point kTooltipClearance = {115, 57};
constexpr int32_t kTooltipOffset = 32;
constexpr int32_t kTooltipWidth = 140;
constexpr int32_t kTooltipHeight = 25;

constexpr int32_t Rescale(int32_t value, int32_t from, int32_t to) { return (2 * value * to + from) / (2 * from); }
constexpr int32_t TemperatureAt(int32_t x) { return Rescale(x, kGraphWidth, kFullScale); }
constexpr int32_t PixelOf(int32_t temperature) { return Rescale(temperature, kFullScale, kGraphWidth); }
constexpr int32_t DutyAt(int32_t y) { return Rescale(kGraphHeight - y, kGraphHeight, kFullScale); }

// Whether the point that ends at `left_end` reaches into the degree at which the next one starts.
bool Touch(int32_t left_end, int32_t right_start) { return TemperatureAt(right_start) <= TemperatureAt(left_end); }

void ShowTooltip(const CView* point) {
  const CView* cursor = CCompositor::Instance().GetCursorView();
  const CRootWidget& root = CRootWidget::Instance();
  if (!cursor || !root.GetTooltip()) return;
  const Point at = {cursor->GetAbsoluteX(), cursor->GetAbsoluteY()};
  if (at.x + kTooltipClearance.x >= root.GetView()->GetWidth() ||
      at.y + kTooltipClearance.y >= root.GetView()->GetHeight()) {
    return CCurvePointLayout::HideTooltip();
  }

  CView* view = root.GetTooltip()->GetView();
  view->SetGeometry(at.x, at.y + kTooltipOffset, kTooltipWidth, kTooltipHeight);
  view->SetVisible(true);
  view->BringToFront();
  root.GetTooltip()->SetText(Format(u"Temperature: %d\u00B0C\nFan Power Duty: %d%%", TemperatureAt(point->GetLeft()),
                                    DutyAt(point->GetTop())));
}

}  // namespace

void CCurvePointLayout::HideTooltip() {
  CView* tooltip = CCompositor::Instance().GetTooltipView();
  if (!tooltip) return;
  tooltip->SetGeometry(0, 0, 0, 0);
  tooltip->SetVisible(false);
  tooltip->SendToBack();
}

void CCurvePointLayout::OnChildAdded(CView* view, CView* point) {
  CDragLayout::OnChildAdded(view, point);
  point->SetVisible(false);
}

void CCurvePointLayout::OnChildMoved(CView* point) {
  if (CView* editor = FindWidgetAncestor(point)) editor->Redraw();
  if (!active_ || !IsBeingDragged(point)) return;
  const size_t index = std::find(order_.begin(), order_.end(), point) - order_.begin();
  MoveView(point, {ConfineLeft(index), ConfineTop(index)});
  LevelNeighbours(index);
  ShowTooltip(point);
}

// An inner point may go as far as the end points, but stays some degrees from other inner points. The left neighbour
// is looked at last, so it wins when there is no room between the two.
int32_t CCurvePointLayout::ConfineLeft(size_t index) const {
  const CView* point = order_[index];
  int32_t left = point->GetLeft();
  if (index == 0 || index + 1 == order_.size()) return left;

  const int32_t next = order_[index + 1]->GetLeft();
  if (index + 2 == order_.size()) {
    if (next < left) left = PixelOf(TemperatureAt(next));
  } else if (Touch(left + point->GetWidth(), next)) {
    left = PixelOf(TemperatureAt(next) - kNeighbourDegrees);
  }

  const CView* previous = order_[index - 1];
  if (index == 1) {
    if (left < previous->GetLeft()) left = PixelOf(TemperatureAt(previous->GetLeft()));
  } else if (Touch(previous->GetLeft() + previous->GetWidth(), left)) {
    left = PixelOf(TemperatureAt(previous->GetLeft()) + kNeighbourDegrees);
  }
  return left;
}

// The hidden end points carry the lowest and the highest duty.
int32_t CCurvePointLayout::ConfineTop(size_t index) const {
  int32_t top = ClampToParent(order_[index], kAxisY, 0);
  if (index > 0 && !order_.front()->IsVisible()) top = std::min(top, order_.front()->GetTop());
  if (index + 1 < order_.size() && !order_.back()->IsVisible()) top = std::max(top, order_.back()->GetTop());
  return top;
}

void CCurvePointLayout::LevelNeighbours(size_t index) const {
  const int32_t top = order_[index]->GetTop();
  for (size_t i = index; i-- > 0 && order_[i]->IsVisible() && order_[i]->GetTop() < top;) order_[i]->SetTop(top);
  for (size_t i = index + 1; i < order_.size() && order_[i]->IsVisible() && order_[i]->GetTop() > top; ++i) {
    order_[i]->SetTop(top);
  }
}
