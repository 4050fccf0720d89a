#include "gui/containers/horizontal_list_container.h"

#include "platform/base/guards.h"

CHorizontalListContainer::CHorizontalListContainer(CView* parent)
    : CScrollingContainer(parent, Orientation::Both), layout_(AttachLayout<CLinearLayout>(content_, kAxisX)) {
  SetClassTag(&kClassTag);
  content_->SetFitSize(true);
  content_->SetFitWidth(true);
}

void CHorizontalListContainer::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    if (record.Id() == Property::ActivateOnMove) activate_on_move_ = record.Flag();
    if (record.Id() == Property::StopAtEnds) stop_at_ends_ = record.Flag();
  }
  layout_->SetLineMetrics(style_, kAxisX);
  layout_->Layout(content_);
}

bool CHorizontalListContainer::OnKeyAction(KEY_ACTION action) {
  if (const auto direction = DirectionOfArrow(action)) return Step(*direction);
  if (action == KEY_ACTION_HOME) return FocusChainEnd(kAxisX, Direction::Back);
  if (action == KEY_ACTION_END) return FocusChainEnd(kAxisX, Direction::Forward);
  return false;
}

void CHorizontalListContainer::OnMessage(ViewMessage message) {
  if (message == NAV_MSG_LEFT || message == NAV_MSG_RIGHT) {
    OnKeyAction(KeyOfMessage(message));
  } else if (message == CTRL_MSG_FOCUS_GAINED) {
    RecordAndMarkFocusedChild();
  } else {
    GetView()->SendMessageUp(message);
  }
}

bool CHorizontalListContainer::Step(Direction direction) {
  if (!GetView()->GetFocusedChild()) return false;
  CView* target = FindNeighbour(direction);
  Direction side = direction;
  if (!target && stop_at_ends_) {
    if (direction == Direction::Back) PassLeftUp();
    return false;
  }
  if (!target) {
    target = FindFromFarEnd(direction);
    side = direction == Direction::Back ? Direction::Forward : Direction::Back;
  }
  RevealIfOut(target, kAxisX, side, ScaleX(style_.spacing));
  if (!Focus(target)) return false;
  if (activate_on_move_) target->SendKeyAction(KEY_ACTION_SELECT);
  return true;
}

// A setup page hands Left straight back to its row.
void CHorizontalListContainer::PassLeftUp() {
  if (passing_left_up_) return;
  const ScopedValue passing(passing_left_up_, true);
  GetView()->SendMessageUp(NAV_MSG_LEFT);
}
