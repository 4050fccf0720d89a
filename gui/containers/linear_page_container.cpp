#include "gui/containers/linear_page_container.h"

void CLinearPageContainer::ApplyProperties(PropertyList properties) {
  CPageContainer::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    if (record.Id() == Property::TickPeriod) RestartTimer(second_timer_, record);
  }
}

void CLinearPageContainer::OnMessage(ViewMessage message) {
  if (message == CTRL_MSG_FOCUS_GAINED) return RecordAndMarkFocusedChild();
  if (message == NAV_MSG_TAB) return MoveFocusWithWrap(Direction::Forward);
  if (const auto direction = DirectionOfArrow(KeyOfMessage(message))) MoveFocusWithWrap(*direction);
}

void CLinearPageContainer::OnViewDestroyed() {
  CPageContainer::OnViewDestroyed();
  StopTimer(second_timer_);
}
