/*
 * Joins a reorder layout to a scrolling view. The layout moves the items during a drag; the
 * release drops the held one, then brings the focus chain and the reported ids into the new child
 * order. Whenever the content is laid out again or the frame changes, the content takes the
 * layout's extent along the axis and the viewport takes the frame's size.
 */
#include "gui/containers/reorder_list_container.h"

CReorderListContainer::CReorderListContainer(CView* parent)
    : CScrollingContainer(parent, Orientation::Both), layout_(AttachLayout<CReorderLayout>(content_)) {
  content_->AddListener(MakeUpdatable([this] { FitAlongAxis(); }), kViewRelaidOut);
}

void CReorderListContainer::Relayout() {
  layout_->Layout(content_);
  FitAlongAxis();
  MoveView(content_, {0, 0});
}

void CReorderListContainer::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  if (const auto axis = AxisOfOrientation(style_.orientation)) {
    layout_->SetVertical(axis->IsVertical());
    // Only a view that scrolls no other way has a scroll bar.
    if (axis->IsVertical()) scroll_view_->GetScroller().SetOrientation(Orientation::Vertical);
    layout_->SetLineMetrics(style_, *axis);
    const LayoutAxis across = axis->Across();
    for (CView* view : {GetInnerView(), viewport_, content_}) {
      across.Resize(view, across.Size(GetView()) + style_.cross_axis_extra);
    }
  }
  layout_->Layout(content_);
  FitAlongAxis();
}

void CReorderListContainer::SetValueData(ValueData value) {
  CControl::SetValueData(std::move(value));
  CView* item = content_->GetFirstChild();
  for (const uint16_t id : GetValueData().Words()) {
    // Ids go to the items in child order. Surplus ids are ignored, and items beyond the last id
    // keep the one they have.
    if (!item) return;
    item->SetId(id);
    item = item->GetNextSibling();
  }
}

void CReorderListContainer::OnPointerUp(const PointerEvent&) {
  if (!content_->GetFirstChild()) return;
  // Drop restacks the children as they are seen, so it has to come before they are listed for the
  // focus chain and the report.
  layout_->Drop(content_);
  const std::vector<CView*> items = ChildrenOf(content_);
  ReorderFocusChain(items);
  std::vector<uint16_t> ids;
  ids.reserve(items.size());
  for (const CView* item : items) ids.push_back(static_cast<uint16_t>(item->GetId()));
  Send(ITEM_EVENT_ACTIVATE, {.order = ids});
}

bool CReorderListContainer::OnKeyAction(KEY_ACTION action) {
  if (action == KEY_ACTION_HOME) return FocusChainEnd(GetAxis(), Direction::Back);
  if (action == KEY_ACTION_END) return FocusChainEnd(GetAxis(), Direction::Forward);
  const auto direction = DirectionOfArrow(action);
  // An arrow counts as handled even when Step finds nothing to focus.
  if (direction) Step(*direction);
  return direction.has_value();
}

void CReorderListContainer::OnMessage(ViewMessage message) {
  if (message == CTRL_MSG_FOCUS_GAINED) return RecordAndMarkFocusedChild();
  if (message == CTRL_MSG_FOCUS_LOST) return;
  const KEY_ACTION key = KeyOfMessage(message);
  const bool sideways = key == KEY_ACTION_LEFT || key == KEY_ACTION_RIGHT;
  // In a column Left and Right go to the enclosing container; in a row everything except Left and
  // Right does.
  if (key == KEY_ACTION_NONE || key == KEY_ACTION_TAB || sideways == GetAxis().IsVertical()) {
    return GetView()->SendMessageUp(message);
  }
  OnKeyAction(key);
}

// Not CScrollingContainer's: fitting the views to the frame would undo the layout's extent and cross_axis_extra.
void CReorderListContainer::OnWidthChanged() {
  CControl::OnWidthChanged();  // NOLINT(bugprone-parent-virtual-call)
  FitAlongAxis();
}

void CReorderListContainer::OnHeightChanged() {
  CControl::OnHeightChanged();  // NOLINT(bugprone-parent-virtual-call)
  FitAlongAxis();
}

// The extent is that of the last placement, so the layout has to run first for changed items to
// count.
void CReorderListContainer::FitAlongAxis() {
  const LayoutAxis axis = GetAxis();
  axis.Resize(content_, layout_->GetExtent());
  axis.Resize(viewport_, axis.Size(GetInnerView()));
}

void CReorderListContainer::Step(Direction direction) {
  if (!GetView()->GetFocusedChild()) return;
  CView* target = FindNeighbour(direction);
  // A null target scrolls nothing, since SticksOut is false for it.
  RevealIfOut(target, GetAxis(), direction, GetAxis().Scale(style_.spacing));
  // When the focus cannot move, the message is Up or Down whatever the axis, so a row is left that
  // way too.
  if (!Focus(target)) GetView()->SendMessageUp(direction == Direction::Back ? NAV_MSG_UP : NAV_MSG_DOWN);
}
