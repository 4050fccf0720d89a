#include "gui/containers/page_container.h"

#include "gui/containers/child_views.h"
#include "gui/root_widget.h"

namespace {

constexpr uint32_t kSlideMilliseconds = 400;
constexpr uint8_t kOpaque = 255;

enum class Response : uint8_t { Ignore, PassUp, MoveOrStop, MoveOrPassUp, MoveOrWrap };

struct Navigation {
  Response up;
  Response down;
  Response sideways;
  Response tab;
};

Navigation NavigationOf(NavigationMode mode) {
  using enum Response;
  switch (mode) {
    case NavigationMode::Wrap:
      return {MoveOrWrap, MoveOrWrap, MoveOrWrap, PassUp};
    case NavigationMode::Leave:
      return {MoveOrPassUp, MoveOrPassUp, MoveOrPassUp, PassUp};
    case NavigationMode::RowLeaveDown:
      return {Ignore, PassUp, MoveOrWrap, PassUp};
    case NavigationMode::RowLeaveUp:
      return {PassUp, Ignore, MoveOrWrap, PassUp};
    case NavigationMode::RowLeave:
      return {PassUp, PassUp, MoveOrWrap, PassUp};
    case NavigationMode::RowStop:
      return {Ignore, Ignore, MoveOrStop, PassUp};
    case NavigationMode::LeaveWithTab:
      return {MoveOrPassUp, MoveOrPassUp, MoveOrPassUp, MoveOrPassUp};
    default:
      return {Ignore, Ignore, MoveOrPassUp, MoveOrWrap};
  }
}

Response ResponseTo(ViewMessage message, const Navigation& navigation) {
  switch (message) {
    case NAV_MSG_UP:
      return navigation.up;
    case NAV_MSG_DOWN:
      return navigation.down;
    case NAV_MSG_LEFT:
    case NAV_MSG_RIGHT:
      return navigation.sideways;
    case NAV_MSG_TAB:
      return navigation.tab;
    default:
      return Response::Ignore;
  }
}

NavigationMode KnownMode(NavigationMode mode) {
  return mode >= NavigationMode::Wrap && mode <= NavigationMode::LeaveWithTab ? mode : NavigationMode::RowWithTab;
}

}  // namespace

CPageContainer::CPageContainer(CView* parent) : CContainer(parent), animation_(this, kSlideMilliseconds, EaseInCubic) {
  SetClassTag(&kClassTag);
}

CPageContainer::~CPageContainer() { StopTimer(timer_); }

void CPageContainer::OnViewDestroyed() {
  CControl::OnViewDestroyed();
  StopTimer(timer_);
  if (animation_.IsRunning()) gPageAnimationIdle = true;
  animation_.Stop();
}

void CPageContainer::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    if (record.Id() == Property::NavigationMode) mode_ = KnownMode(record.As<NavigationMode>());
    if (record.Id() == Property::TickPeriod) RestartTimer(timer_, record);
    if (record.Id() == Property::ClipChildren) {
      GetInnerView()->SetClipping(true);
      GetView()->SetClipping(true);
    }
  }
}

void CPageContainer::RestartTimer(TimerId& timer, const PropertyRecord& period) {
  StopTimer(timer);
  timer = CTimerManager::Instance().AddCallbackTimer(this, period.As<uint8_t>());
}

void CPageContainer::StopTimer(TimerId& timer) {
  if (timer != kNoTimer) CTimerManager::Instance().RemoveTimer(std::exchange(timer, kNoTimer));
}

void CPageContainer::SlideIn() {
  if (!home_) home_ = PositionOf(GetView());
  if (fade_out_) GetView()->SetVisible(true);
  animation_.Start();
  gPageAnimationIdle = false;
}

void CPageContainer::OnAnimationStep(uint32_t, double progress) {
  if (fade_out_) {
    GetView()->SetAlpha(static_cast<uint8_t>((1.0 - progress) * kOpaque));
  } else if (home_) {
    MoveView(GetView(), Interpolate({home_->x + GetView()->GetWidth(), home_->y}, *home_, progress));
  }
}

void CPageContainer::FinishSlide() {
  animation_.Stop();
  if (std::exchange(fade_out_, false)) {
    GetView()->SetAlpha(kOpaque);
    GetView()->SetVisible(false);
  }
  if (home_) MoveView(GetView(), *home_);
  gPageAnimationIdle = true;
}

bool CPageContainer::OnKeyAction(KEY_ACTION action) {
  bool handled = FollowFocusChain(action);
  if (!handled) Send(static_cast<ItemEvent>(action), {.handled = &handled});
  return handled;
}

bool CPageContainer::FollowFocusChain(KEY_ACTION action) {
  const auto direction = action == KEY_ACTION_TAB ? Direction::Forward : DirectionOfArrow(action);
  if (direction == Direction::Back) {
    return Focus(QueryFocusChain(FocusQuery::Previous)) || Focus(QueryFocusChain(FocusQuery::Last));
  }
  if (direction == Direction::Forward) {
    return Focus(QueryFocusChain(FocusQuery::Next)) || Focus(QueryFocusChain(FocusQuery::First));
  }
  if (action == KEY_ACTION_END) return FocusLast();
  if (action != KEY_ACTION_HOME) return false;
  CEventLoop::Instance().FocusFirst();
  return true;
}

// The containers around the last control get End too, so that a list scrolls there.
bool CPageContainer::FocusLast() {
  CView* last = FindChainEnd(Direction::Forward);
  if (!Focus(last)) return false;
  for (CView* view = last->GetParent(); view && view->IsDescendantOf(GetView()); view = view->GetParent()) {
    if (view == GetView() || view->SendKeyAction(KEY_ACTION_END)) break;
  }
  return true;
}

void CPageContainer::OnMessage(ViewMessage message) {
  if (!GetView()->GetParent()) return;
  if (mode_ == NavigationMode::Transparent) return GetView()->SendMessageUp(message);
  if (message == CTRL_MSG_FOCUS_GAINED) {
    return mode_ == NavigationMode::RowWithTab ? RecordFocusedChild() : RecordAndMarkFocusedChild();
  }
  if (message != MSG_REDRAW_UP) return Navigate(message);
  GetView()->Redraw();
  GetView()->SendMessageUp(message);
}

void CPageContainer::Navigate(ViewMessage message) {
  const Response response = ResponseTo(message, NavigationOf(mode_));
  if (response == Response::PassUp) return GetView()->SendMessageUp(message);
  if (response == Response::Ignore || !GetView()->GetFocusedChild()) return;

  const Direction direction = DirectionOfArrow(KeyOfMessage(message)).value_or(Direction::Forward);
  const bool outermost = FindWidgetAncestor(GetView()) == CRootWidget::Instance().GetView();
  if (response == Response::MoveOrWrap || outermost) return MoveFocusWithWrap(direction);
  if (!Focus(FindNeighbour(direction)) && response == Response::MoveOrPassUp) GetView()->SendMessageUp(message);
}
